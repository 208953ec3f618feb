// The stb libraries' code for the web build. On the desktop it comes compiled in Debian's
// libstb; for the web only its headers are used, and their implementations are compiled here,
// once, for exactly the parts the engine includes.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <stb_vorbis.h>
