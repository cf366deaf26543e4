/* A C99 client of a copy of libtesvarov, the same on Windows and Linux: it
 * opens the module 图标.dll in FOLDER by that UTF-8 name, lists its groups'
 * names as their UTF-8 bytes in hex, and writes the first group's best
 * image for SIZE pixels as a PNG file to TARGET. On Windows it first says
 * which ANSI code page it runs in, to show that the code page plays no
 * part. Usage: utf8_name_client FOLDER SIZE TARGET.png */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tesvarov/tesvarov.h>

#ifdef _WIN32
#include <windows.h>
#define SEPARATOR "\\"
#else
#define SEPARATOR "/"
#endif

/* 图标.dll, spelled in UTF-8 whatever the compiler's own character set. */
static const char kName[] = "\xE5\x9B\xBE\xE6\xA0\x87.dll";

static int fail(const char* what, const tesvarov_failure* failure) {
  char* text = tesvarov_failure_text(failure);
  (void)fprintf(stderr, "utf8_name_client: %s: %s\n", what, text != NULL ? text : "no memory");
  tesvarov_free(text);
  return 1;
}

int main(int argc, char** argv) {
  char path[4096];
  tesvarov_source* source = NULL;
  tesvarov_failure failure;
  uint8_t* png = NULL;
  size_t png_size = 0;
  size_t group;
  unsigned long size;
  FILE* target;
  int length;

  if (argc != 4 || (size = strtoul(argv[2], NULL, 10)) == 0) {
    (void)fprintf(stderr, "usage: utf8_name_client FOLDER SIZE TARGET.png\n");
    return 2;
  }
#ifdef _WIN32
  printf("code page %u\n", (unsigned)GetACP());
#endif
  length = snprintf(path, sizeof path, "%s" SEPARATOR "%s", argv[1], kName);
  if (length < 0 || (size_t)length >= sizeof path) return 2;
  if (tesvarov_open_path(path, &source, &failure) != TESVAROV_OK) return fail(path, &failure);
  for (group = 0; group < tesvarov_group_count(source); ++group) {
    uint16_t id = 0;
    const char* text = NULL;
    const unsigned char* byte;
    tesvarov_group_name(source, group, &id, &text);
    printf("group %lu:", (unsigned long)group);
    if (text == NULL) printf(" #%u", (unsigned)id);
    for (byte = (const unsigned char*)text; byte != NULL && *byte != 0; ++byte) {
      printf(" %02X", (unsigned)*byte);
    }
    printf("\n");
  }
  if (tesvarov_best_png(source, 0, (uint32_t)size, &png, &png_size, &failure) != TESVAROV_OK) {
    tesvarov_close(source);
    return fail("the best image as PNG", &failure);
  }
  tesvarov_close(source);
  target = fopen(argv[3], "wb");
  if (target == NULL || fwrite(png, 1, png_size, target) != png_size || fclose(target) != 0) {
    (void)fprintf(stderr, "utf8_name_client: cannot write %s\n", argv[3]);
    tesvarov_free(png);
    return 1;
  }
  printf("wrote %lu bytes of PNG\n", (unsigned long)png_size);
  tesvarov_free(png);
  return 0;
}
