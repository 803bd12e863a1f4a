cmake_minimum_required(VERSION 3.16)
# Writes the page's service worker (PAGE_DIR/service-worker.js) from TEMPLATE: the version is the
# first 16 hex digits of a SHA-256 over every file it keeps, so each build that changes a file
# gets a cache of its own.
set(files index.html idleward.js idleward.wasm idleward.data manifest.webmanifest icon-192.png icon-512.png)
set(all "")
set(list "'./'")
foreach(f ${files})
  file(SHA256 ${PAGE_DIR}/${f} hash)
  string(APPEND all ${hash})
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 VERSION)
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@FILES@" "${list}" text "${text}")
file(WRITE ${PAGE_DIR}/service-worker.js "${text}")
