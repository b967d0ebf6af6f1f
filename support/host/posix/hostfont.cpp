// The native build, which only runs tests and benchmarks, has no fonts to draw with.
#include "support/host/hostfont.h"

hostfont_pointer hostfont_create(int, unsigned, std::u16string_view) {
    return nullptr;
}

void hostfont_destroy(hostfont*) {}

glyph_image hostfont_glyph(hostfont&, std::string_view) {
    return {};
}
