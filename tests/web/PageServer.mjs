// The built page over HTTP on a loopback port, as the README's serve command does, and the
// Chromium that the page's scripts drive (playwright-core, Debian's chromium, headless).
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(root, 'build/deps/'));
export const { chromium } = require('playwright-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// Serves the folder `dir`; resolves to { server, base } with base the page's index.html URL.
export async function servePage(dir) {
  const top = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = path.join(top, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!name.startsWith(top) || !fs.existsSync(name) || fs.statSync(name).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(name).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, base: `http://127.0.0.1:${server.address().port}/index.html` };
}

// How Chromium draws WebGL: SwiftShader (its own CPU renderer, what a machine without a GPU gets)
// or ANGLE over the system's OpenGL ES through EGL (Mesa's llvmpipe here, the rasterizer the
// desktop window uses).
export const graphics = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  'gl-egl': ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

export function launch(kind = 'swiftshader') {
  if (!graphics[kind]) throw new Error(`unknown graphics ${kind} (${Object.keys(graphics).join(', ')})`);
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--headless=new', '--no-sandbox', ...graphics[kind]],
    timeout: 10 * 60 * 1000,  // only ends a browser that never starts, even on a busy machine
  });
}

// The renderer string WebGL2 reports on a page (what actually draws).
export function webglRenderer(page) {
  return page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl ? 'unknown' : 'none';
  });
}
