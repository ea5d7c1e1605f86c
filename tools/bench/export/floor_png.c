/* The floor of kelvo-export --png: for every shot named on standard input, one read of the file,
 * its levels and its 256 palette colours written as an 8-bit palette PNG with libpng, at the
 * same compression level and with the same row filter (none) as kelvo-export. The levels are
 * taken in their stored order: the floor does not turn the picture, so it is the faster.
 *   floor_png OUTDIR < list-of-shots */
#include <png.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { trailerOffset = 153657, longest = 231013, width = 320, height = 240 };

static unsigned char file[longest + 1];

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: floor_png OUTDIR < shots\n");
        return 2;
    }
    char path[4096];
    char out[4096];
    int count = 0;
    while (fgets(path, sizeof path, stdin)) {
        path[strcspn(path, "\n")] = 0;
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        const ssize_t got = fd < 0 ? -1 : read(fd, file, sizeof file);
        if (fd >= 0)
            close(fd);
        if (got < trailerOffset + width * height + 512)
            return 1;
        const unsigned char* levels = file + trailerOffset;
        const unsigned char* words = levels + width * height;
        png_color palette[256];
        for (int k = 0; k < 256; ++k) {
            const unsigned w = words[2 * k] | words[2 * k + 1] << 8;
            palette[k].red = (unsigned char)((w >> 11 & 31) << 3);
            palette[k].green = (unsigned char)((w >> 5 & 63) << 2);
            palette[k].blue = (unsigned char)((w & 31) << 3);
        }
        snprintf(out, sizeof out, "%s/%d.png", argv[1], count++);
        FILE* f = fopen(out, "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
        png_infop info = png_create_info_struct(png);
        if (!f || !png || !info || setjmp(png_jmpbuf(png)))
            return 1;
        png_init_io(png, f);
        png_set_compression_level(png, 4);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette, 256);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, levels + y * width);
        png_write_end(png, NULL);
        png_destroy_write_struct(&png, &info);
        if (fclose(f) != 0)
            return 1;
    }
    printf("floor_png %d\n", count);
    return 0;
}
