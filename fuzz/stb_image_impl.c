/* stb_image compiled into the fuzzer, so its decoders are instrumented too. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
