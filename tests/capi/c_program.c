/* A C99 program over libtesvarov, as a client writes one: it lists SOURCE's
 * groups and images, writes its first group as an .ico file to TARGET,
 * opens those bytes again to see that they hold the same images, and names
 * the failure of a file that is not there.
 * Usage: c_program SOURCE TARGET.ico
 * Exit status 0, after "c_program: all checks passed", when all of it went
 * as it should. */
#include <stdio.h>
#include <stdlib.h>

#include <tesvarov/tesvarov.h>

static int fail(const char* what, const tesvarov_failure* failure) {
  char* text = tesvarov_failure_text(failure);
  (void)fprintf(stderr, "c_program: %s: %s\n", what, text != NULL ? text : "no memory");
  tesvarov_free(text);
  return 1;
}

static int same_image_infos(tesvarov_source* a, tesvarov_source* b, size_t count) {
  size_t i;
  for (i = 0; i < count; ++i) {
    tesvarov_image_info x, y;
    if (tesvarov_image_info_of(a, 0, i, &x, NULL) != TESVAROV_OK ||
        tesvarov_image_info_of(b, 0, i, &y, NULL) != TESVAROV_OK) {
      return 0;
    }
    if (x.width != y.width || x.height != y.height || x.bits_per_pixel != y.bits_per_pixel ||
        x.is_png != y.is_png) {
      return 0;
    }
  }
  return 1;
}

static void list(tesvarov_source* source) {
  size_t group, image, count;
  printf("%s, %lu groups\n",
         tesvarov_source_kind(source) == TESVAROV_KIND_MODULE ? "module" : "icon file",
         (unsigned long)tesvarov_group_count(source));
  for (group = 0; group < tesvarov_group_count(source); ++group) {
    uint16_t id = 0;
    const char* text = NULL;
    tesvarov_failure failure;
    tesvarov_group_name(source, group, &id, &text);
    if (text != NULL) {
      printf("group %s:", text);
    } else {
      printf("group #%u:", (unsigned)id);
    }
    if (tesvarov_image_count(source, group, &count, &failure) != TESVAROV_OK) {
      printf(" %s\n", tesvarov_status_text(failure.status));
      continue;
    }
    for (image = 0; image < count; ++image) {
      tesvarov_image_info info;
      tesvarov_image_info_of(source, group, image, &info, NULL);
      printf(" %dx%d %ubpp %s", (int)info.width, (int)info.height, (unsigned)info.bits_per_pixel,
             info.is_png ? "PNG" : "DIB");
    }
    printf("\n");
  }
}

int main(int argc, char** argv) {
  tesvarov_source* source = NULL;
  tesvarov_source* again = NULL;
  tesvarov_failure failure;
  uint8_t* ico = NULL;
  size_t ico_size = 0;
  size_t count = 0, count_again = 0;
  FILE* target;
  int status = 0;

  if (argc != 3) {
    (void)fprintf(stderr, "usage: c_program SOURCE TARGET.ico\n");
    return 2;
  }
  printf("libtesvarov %s\n", tesvarov_version());
  if (tesvarov_open_path(argv[1], &source, &failure) != TESVAROV_OK) {
    return fail(argv[1], &failure);
  }
  list(source);
  if (tesvarov_group_ico(source, 0, &ico, &ico_size, &failure) != TESVAROV_OK) {
    tesvarov_close(source);
    return fail("the first group as .ico", &failure);
  }
  target = fopen(argv[2], "wb");
  if (target == NULL || fwrite(ico, 1, ico_size, target) != ico_size || fclose(target) != 0) {
    (void)fprintf(stderr, "c_program: cannot write %s\n", argv[2]);
    status = 1;
  }

  /* The bytes, opened as an icon file, hold the group's images. */
  if (tesvarov_open_memory(ico, ico_size, "first.ico", &again, &failure) != TESVAROV_OK) {
    status = fail("the .ico bytes", &failure);
  } else {
    tesvarov_image_count(source, 0, &count, NULL);
    tesvarov_image_count(again, 0, &count_again, NULL);
    if (tesvarov_source_kind(again) != TESVAROV_KIND_ICON_FILE || count != count_again ||
        !same_image_infos(source, again, count)) {
      (void)fprintf(stderr, "c_program: the .ico bytes do not hold the group's images\n");
      status = 1;
    }
    tesvarov_close(again);
  }
  tesvarov_free(ico);
  tesvarov_close(source);

  /* A file that is not there. */
  {
    char missing[4096];
    tesvarov_source* none = NULL;
    const int length = snprintf(missing, sizeof missing, "%s.missing", argv[2]);
    if (length < 0 || (size_t)length >= sizeof missing) return 1;
    if (tesvarov_open_path(missing, &none, &failure) != TESVAROV_NOT_FOUND || none != NULL ||
        failure.system_code == 0) {
      (void)fprintf(stderr, "c_program: a missing file is not TESVAROV_NOT_FOUND\n");
      status = 1;
    }
  }
  if (status == 0) printf("c_program: all checks passed\n");
  return status;
}
