#pragma once

// The drawing API. The renderer is compiled against the OpenGL ES 3.0 header, so it can only call
// what ES 3.0 has; the same calls drive a desktop OpenGL 3.3 core context, because the system's GL
// dispatch (GLESv2 through glvnd here, the phone's own library there) sends each one to whichever
// context is current. No loader is needed.
#include <GLES3/gl3.h>

namespace Engine {

// Whether the current context is OpenGL ES (else desktop OpenGL core).
bool GlContextIsEs();

} // namespace Engine
