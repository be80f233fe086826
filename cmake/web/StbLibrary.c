// The code of the stb libraries the engine uses, which the desktop takes from the system's library of
// them: font rasterising, PNG writing and Ogg Vorbis decoding.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_vorbis.h>
