#pragma once

// The web build's stand-in for libepoxy's header: WebGL2 is OpenGL ES 3.0, whose functions the
// renderer calls by the same names, linked directly (nothing to load at run time).
#include <GLES3/gl3.h>
