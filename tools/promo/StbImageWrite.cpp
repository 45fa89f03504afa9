// stb's PNG writer for the browser build's generator, where no compiled stb library exists.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
