#pragma once

// The drawing API: OpenGL 3.3 core, used only within what OpenGL ES 3.0 also has, so the renderer can
// move to phones. The system GL library exports every entry point, so no loader is needed.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
