/* libtesvarov: the icons of Windows files (.ico files, and the icon groups
 * of .exe, .dll, .icl and other PE and NE modules), read in-process.
 *
 * C99, callable from C++. Every handle is opaque; every buffer the library
 * hands out is released with tesvarov_free. Functions that can fail return
 * a tesvarov_status and, when given a tesvarov_failure, fill it with the
 * status, the system's own code where there is one, and a finer reason.
 * Nothing is read from files or memory beyond what the source holds, and
 * no code of a module runs: modules are read as data.
 *
 * Threads: different sources can be used from different threads at the
 * same time. One source can be used from many threads as well; its calls
 * then take turns.
 *
 * Groups are counted from 0 in the order the Windows loader enumerates
 * them (text names first, then identifiers); an icon file is one group.
 * Images are counted from 0 in the group's order.
 */
#ifndef TESVAROV_TESVAROV_H
#define TESVAROV_TESVAROV_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(TESVAROV_SHARED_BUILD)
#define TESVAROV_API __declspec(dllexport)
#elif defined(_WIN32) && defined(TESVAROV_SHARED)
#define TESVAROV_API __declspec(dllimport)
#elif defined(__GNUC__)
#define TESVAROV_API __attribute__((visibility("default")))
#else
#define TESVAROV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TESVAROV_VERSION_MAJOR 1
#define TESVAROV_VERSION_MINOR 1
#define TESVAROV_VERSION_PATCH 0

/* Why a call failed. New statuses may be added at the end in later
 * versions of the same ABI; callers should treat an unknown one as a
 * failure and may name it with tesvarov_status_text. */
typedef enum tesvarov_status {
  TESVAROV_OK = 0,
  TESVAROV_INVALID_ARGUMENT = 1, /* a null pointer, an index beyond the count, size 0 */
  /* The file and the system. */
  TESVAROV_CANNOT_OPEN = 2, /* the file does not open; the system's code says why */
  TESVAROV_NOT_FOUND = 3,   /* no file of that name */
  TESVAROV_ACCESS_DENIED = 4,
  TESVAROV_IN_USE = 5, /* another program holds the file */
  TESVAROV_IS_FOLDER = 6,
  TESVAROV_READ_FAILED = 7, /* the system refused a read */
  TESVAROV_OUT_OF_MEMORY = 8,
  /* What the bytes say. */
  TESVAROV_NOT_AN_ICON_SOURCE = 9, /* neither an icon file nor a module */
  TESVAROV_TRUNCATED = 10,         /* the bytes end before their layout does */
  TESVAROV_BAD_SIGNATURE = 11,     /* a magic number or signature is wrong */
  TESVAROV_BAD_HEADER = 12,        /* a header field out of its range */
  TESVAROV_DIRECTORY_LOOP = 13,    /* a resource directory overlaps or loops */
  TESVAROV_TOO_LARGE = 14,         /* beyond what one file, group or image may hold */
  TESVAROV_NO_ICON = 15,           /* a module without icon groups */
  TESVAROV_NO_SUCH_RESOURCE = 16,  /* an icon group names an image the module lacks */
  TESVAROV_NO_IMAGE = 17,          /* a group without images, or none fit for what was asked */
  /* Images. */
  TESVAROV_CANNOT_DRAW = 18,    /* an image that cannot be turned into pixels */
  TESVAROV_NO_PNG_LIBRARY = 19, /* the PNG library cannot be loaded */
  TESVAROV_CANNOT_ENCODE = 20,  /* the PNG encoder refused the pixels */
  TESVAROV_UNSUPPORTED = 21,    /* not offered by this build */
  TESVAROV_WRITE_FAILED = 22,   /* what was made could not be written: refused, or cut short */
  /* Shortcuts and icon locations. */
  TESVAROV_LINK_TO_LINK = 23,   /* a shortcut that leads to another shortcut: one level only */
  TESVAROV_NO_WINE_PREFIX = 24, /* a Windows path with no Wine prefix to look it up in */
  TESVAROV_NAMES_NO_ICON = 25,  /* a shortcut without an icon location or a target path */
  /* Installers (.msi). */
  TESVAROV_NO_ICON_TABLE = 26,   /* an installer database without an Icon table */
  TESVAROV_BROKEN_INSTALLER = 27 /* an installer database that cannot be read */
} tesvarov_status;

typedef struct tesvarov_failure {
  tesvarov_status status;
  /* The system's own code, 0 when the system gave none. On Linux an errno
   * value (libspng's failures carry none). On Windows a system error code,
   * as GetLastError() gives it (2 for a file that is not there, 32 for one
   * in use), except for the PNG codec's failures (TESVAROV_NO_PNG_LIBRARY,
   * TESVAROV_CANNOT_ENCODE, TESVAROV_CANNOT_DRAW of a PNG image,
   * TESVAROV_OUT_OF_MEMORY in the codec): the Windows Imaging Component
   * answers through COM, and the code is its HRESULT, whose top bit is set
   * (0x88982F50 for a component that cannot be found, 0x8007000E for no
   * memory). */
  uint32_t system_code;
  uint32_t detail; /* for TESVAROV_CANNOT_DRAW, why (see tesvarov_failure_text); else 0 */
} tesvarov_failure;

typedef enum tesvarov_kind {
  TESVAROV_KIND_MODULE = 1,   /* a PE or NE module: its icon groups */
  TESVAROV_KIND_ICON_FILE = 2 /* an .ico file: one group */
} tesvarov_kind;

typedef struct tesvarov_image_info {
  int32_t width;           /* pixels: biWidth, or the PNG's width */
  int32_t height;          /* pixels: biHeight / 2, or the PNG's height */
  uint32_t bits_per_pixel; /* biPlanes x biBitCount, or the PNG's depth x channels */
  int32_t is_png;          /* 1 for a PNG-compressed image, 0 for a DIB */
  uint32_t size;           /* the image's bytes as the source stores them */
} tesvarov_image_info;

typedef struct tesvarov_source tesvarov_source;

/* What a source opened by its path resolved to. */
typedef enum tesvarov_resolved_kind {
  TESVAROV_RESOLVED_FILE = 1,              /* the file itself: a module or an icon file */
  TESVAROV_RESOLVED_LINK = 2,              /* a shell link (.lnk), through the file it names */
  TESVAROV_RESOLVED_INTERNET_SHORTCUT = 3, /* a .url file, through its IconFile */
  TESVAROV_RESOLVED_LOCATION = 4,          /* "path,index", as DefaultIcon values write it */
  TESVAROV_RESOLVED_INSTALLER = 5          /* an installer's Icon table */
} tesvarov_resolved_kind;

typedef struct tesvarov_resolution {
  tesvarov_resolved_kind kind;
  const char* file;         /* the file read, valid until the source is closed */
  const char* prefix;       /* the Wine prefix it was found in, or null */
  const char* windows_path; /* the Windows path named, variables expanded, or null */
  int32_t has_index;        /* 1 when the shortcut or location gave an index */
  int32_t index;            /* from 0 a group's place, below 0 a group's identifier (-index) */
  int32_t has_group;        /* 1 when the index names one of the source's groups */
  size_t group;             /* that group, from 0 */
} tesvarov_resolution;

/* "1.1.0": the library's own version, which may be newer than the header's. */
TESVAROV_API const char* tesvarov_version(void);

/* A short English name of the status ("the file is in use by another
 * program"); never null, also for statuses this version does not know. */
TESVAROV_API const char* tesvarov_status_text(tesvarov_status status);

/* What to tell a user about a failure: the status's words, the finer reason,
 * and the system's own words for its code. Release with tesvarov_free;
 * null only when there is no memory. */
TESVAROV_API char* tesvarov_failure_text(const tesvarov_failure* failure);

/* Opening a source tells its kind by its first bytes, whatever its name,
 * reads an icon file whole or opens a module as data, and lists its
 * groups. On success *source is a new source, released with tesvarov_close;
 * on failure it is null. */

/* A file by its path, in UTF-8 on every system. On Windows the path reaches
 * the system's wide calls whatever the ANSI code page, and may be longer
 * than MAX_PATH (relative paths, drive paths and UNC paths alike). It is
 * read without keeping other readers out (on Windows with FILE_SHARE_READ |
 * FILE_SHARE_DELETE). */
TESVAROV_API tesvarov_status tesvarov_open_path(const char* path, tesvarov_source** source,
                                                tesvarov_failure* failure);

/* The same, with `prefix` (may be null) the Wine prefix that a Windows path
 * in a shortcut is looked up in when no folder above the shortcut holds
 * drive_c (before WINEPREFIX, which is the last resort). tesvarov_open_path is this call with no
 * prefix: both read a shortcut (.lnk, .url) or a location "path,index"
 * through the file it names (a file that exists is read as itself), and
 * the source is that file's. */
TESVAROV_API tesvarov_status tesvarov_open_path_in_prefix(const char* path, const char* prefix,
                                                          tesvarov_source** source,
                                                          tesvarov_failure* failure);

/* What the source resolved to; for a source not opened by its path, the
 * file itself with its name. TESVAROV_INVALID_ARGUMENT for a null pointer. */
TESVAROV_API tesvarov_status tesvarov_source_resolution(const tesvarov_source* source,
                                                        tesvarov_resolution* resolution);

/* Bytes in memory. They are not copied: they must stay as they are until
 * the source is closed. `name` (may be null) names the source. */
TESVAROV_API tesvarov_status tesvarov_open_memory(const void* bytes, size_t size, const char* name,
                                                  tesvarov_source** source,
                                                  tesvarov_failure* failure);

/* A file the caller opened for reading and keeps open until the source is
 * closed; it is read with positioned reads alone, up to its length at this
 * call, and never closed by the library. `name` (may be null) names the
 * source.
 * On Windows a descriptor belongs to one C runtime, and this is the one
 * tesvarov.dll is linked with (msvcrt.dll in the builds we release): a
 * program on another runtime (the Universal CRT of current compilers, a
 * static runtime) has descriptors this library cannot see, and passes the
 * file's HANDLE to tesvarov_open_handle instead, which every runtime
 * gives (_get_osfhandle). */
TESVAROV_API tesvarov_status tesvarov_open_fd(int fd, const char* name, tesvarov_source** source,
                                              tesvarov_failure* failure);

/* A file the caller opened on Windows, by its HANDLE (a HANDLE is a void*,
 * so this header needs no <windows.h>), opened with read access
 * (GENERIC_READ). The handle is borrowed, not duplicated, as a descriptor
 * is: the caller keeps it open until the source is closed, and closes it
 * itself; the library never closes it. It is read with positioned reads
 * alone, up to the file's length at this call; the file pointer of a
 * synchronous handle may move. `name` (may be null) names the source.
 * A null handle or INVALID_HANDLE_VALUE is TESVAROV_INVALID_ARGUMENT.
 * Elsewhere there is no HANDLE: the call answers TESVAROV_UNSUPPORTED. */
TESVAROV_API tesvarov_status tesvarov_open_handle(void* handle, const char* name,
                                                  tesvarov_source** source,
                                                  tesvarov_failure* failure);

/* Releases the source and everything it holds; a null source is ignored.
 * Buffers handed out from it stay the caller's. */
TESVAROV_API void tesvarov_close(tesvarov_source* source);

/* Releases a buffer handed out by the library; null is ignored. */
TESVAROV_API void tesvarov_free(void* buffer);

TESVAROV_API tesvarov_kind tesvarov_source_kind(const tesvarov_source* source);

/* The number of icon groups: 1 for an icon file, at least 1 for a module
 * (a module without icon groups does not open: TESVAROV_NO_ICON). */
TESVAROV_API size_t tesvarov_group_count(const tesvarov_source* source);

/* A group's name: an integer identifier (*id set, *text null), or a text
 * (*text set, in UTF-8 on every system, valid until the source is closed;
 * *id 0). An icon file's one group has neither: *id 0 and *text null.
 * Either pointer may be null. */
TESVAROV_API tesvarov_status tesvarov_group_name(const tesvarov_source* source, size_t group,
                                                 uint16_t* id, const char** text);

/* The number of images of a group. A group is read at the first call that
 * needs its images; one that cannot be read fails every such call alike. */
TESVAROV_API tesvarov_status tesvarov_image_count(tesvarov_source* source, size_t group,
                                                  size_t* count, tesvarov_failure* failure);

TESVAROV_API tesvarov_status tesvarov_image_info_of(tesvarov_source* source, size_t group,
                                                    size_t image, tesvarov_image_info* info,
                                                    tesvarov_failure* failure);

/* An image's own bytes, as the source stores them (a DIB with its mask, or
 * a PNG file). */
TESVAROV_API tesvarov_status tesvarov_image_bytes(tesvarov_source* source, size_t group,
                                                  size_t image, uint8_t** bytes, size_t* size,
                                                  tesvarov_failure* failure);

/* An image drawn: width x height pixels of 4 bytes (red, green, blue,
 * alpha, not premultiplied), rows from the top, none padded. */
TESVAROV_API tesvarov_status tesvarov_image_rgba(tesvarov_source* source, size_t group,
                                                 size_t image, uint8_t** pixels, uint32_t* width,
                                                 uint32_t* height, tesvarov_failure* failure);

/* A group as the bytes of an .ico file: every image, as the engine writes
 * .ico files. */
TESVAROV_API tesvarov_status tesvarov_group_ico(tesvarov_source* source, size_t group,
                                                uint8_t** bytes, size_t* size,
                                                tesvarov_failure* failure);

/* The group's first image as the bytes of a .bmp file (its header, colour
 * table and colour rows; no mask). TESVAROV_CANNOT_DRAW for a PNG image
 * or one that holds fewer bytes than its header describes. */
TESVAROV_API tesvarov_status tesvarov_group_bmp(tesvarov_source* source, size_t group,
                                                uint8_t** bytes, size_t* size,
                                                tesvarov_failure* failure);

/* The group's best image for `size` pixels, as the thumbnailer chooses it:
 * the smallest at least that wide, the deepest colour among equals (the
 * widest when none is that wide), the next best when it cannot be drawn;
 * drawn and scaled down to fit size x size, keeping its proportions. */
TESVAROV_API tesvarov_status tesvarov_best_rgba(tesvarov_source* source, size_t group,
                                                uint32_t size, uint8_t** pixels, uint32_t* width,
                                                uint32_t* height, tesvarov_failure* failure);

/* The same as the bytes of a PNG file (8-bit RGBA). */
TESVAROV_API tesvarov_status tesvarov_best_png(tesvarov_source* source, size_t group, uint32_t size,
                                               uint8_t** bytes, size_t* byte_count,
                                               tesvarov_failure* failure);

/* Menu icons for the desktop. */

/* The name an icon gets in a theme when none is given, made from a path:
 * its file name without the last extension, ASCII letters lowered, every run
 * of other bytes (spaces, punctuation, non-ASCII) one "-", "-" and "."
 * trimmed from both ends; "program" when nothing is left
 * ("C:/Games/PINBALL.EXE" gives "pinball"). Release with tesvarov_free;
 * null for a null path or when there is no memory. */
TESVAROV_API char* tesvarov_icon_name_of(const char* path);

/* Writes the group into the freedesktop icon theme in `folder` (for a user,
 * ~/.local/share/icons), one PNG at folder/hicolor/NxN/apps/ICON.png for
 * every size the group holds (its best image of that size: square first,
 * then the deepest) and for each standard size (16, 22, 24, 32, 48, 64, 96,
 * 128, 256) below its largest that it lacks, drawn down from the next larger
 * size, never up; an image that is not square is centred on a transparent
 * square. Each file replaces the one before in one step; then the time of
 * folder/hicolor is set to now, so that a running desktop looks again.
 * `icon_name`: ASCII letters, digits, "_", "-" and "." (not first), without
 * ".png"; null for tesvarov_icon_name_of the source's path or name.
 * *sizes_written (may be null): the number of files written. A size none of
 * whose images can be drawn is left out; TESVAROV_CANNOT_DRAW (or the
 * codec's status) when none can be. */
TESVAROV_API tesvarov_status tesvarov_write_theme(tesvarov_source* source, size_t group,
                                                  const char* folder, const char* icon_name,
                                                  uint32_t* sizes_written,
                                                  tesvarov_failure* failure);

/* Writes a desktop entry (a .desktop file, replacing one there) at `path`
 * that starts `program`, an absolute path, with "wine start /unix" in the
 * prefix `wine_prefix`: null for the prefix that holds the program (the path
 * before its "/drive_c/"), Wine's default when it is in none. Its Name is
 * `name` (null: the program's file name without the extension), its Icon
 * `icon_name`, its StartupWMClass the class Wine gives the program's windows
 * (its file name, lower-cased), its Path the program's folder.
 * TESVAROV_INVALID_ARGUMENT for a relative program or prefix, or for text
 * that is not UTF-8 or holds control characters. */
TESVAROV_API tesvarov_status tesvarov_write_desktop_entry(const char* path, const char* program,
                                                          const char* icon_name, const char* name,
                                                          const char* wine_prefix,
                                                          tesvarov_failure* failure);

/* A module's own name and version, from its version resource (RT_VERSION),
 * in the string table Windows' shell shows a user of this system's
 * interface language: the translation of exactly that language, then one of
 * the same primary language, then the first translation, then the US
 * English tables 040904B0, 040904E4 and 04090000, then the first table. */
typedef enum tesvarov_version_field {
  TESVAROV_VERSION_DISPLAY_NAME = 1, /* FileDescription, else ProductName: the program's name */
  TESVAROV_VERSION_FILE_DESCRIPTION = 2,
  TESVAROV_VERSION_PRODUCT_NAME = 3,
  TESVAROV_VERSION_COMPANY_NAME = 4,
  TESVAROV_VERSION_FILE_VERSION = 5,
  TESVAROV_VERSION_PRODUCT_VERSION = 6
} tesvarov_version_field;

typedef struct tesvarov_version_numbers {
  int32_t has_version;      /* 0 when the source has no version resource (an icon file) */
  int32_t has_fixed;        /* 1 when VS_FIXEDFILEINFO is there: the numbers below */
  uint16_t file_version[4]; /* major, minor, build, revision */
  uint16_t product_version[4];
  uint16_t language; /* the chosen string table's language and code page, 0 without one */
  uint16_t code_page;
} tesvarov_version_numbers;

/* A text of the version resource in UTF-8 (on every system), released with
 * tesvarov_free. *text is null, with TESVAROV_OK, when the source has no
 * version resource or its table lacks the field; a version resource that
 * cannot be read fails (TESVAROV_TRUNCATED, TESVAROV_BAD_SIGNATURE). */
TESVAROV_API tesvarov_status tesvarov_version_text(tesvarov_source* source,
                                                   tesvarov_version_field field, char** text,
                                                   tesvarov_failure* failure);

/* The version resource's numbers and the chosen table, as for
 * tesvarov_version_text. */
TESVAROV_API tesvarov_status tesvarov_version_numbers_of(tesvarov_source* source,
                                                         tesvarov_version_numbers* numbers,
                                                         tesvarov_failure* failure);

/* Hashes that analysts search by. SHA-256 of the group's .ico file, the
 * bytes tesvarov_group_ico hands out (and the command line writes). */
TESVAROV_API tesvarov_status tesvarov_group_sha256(tesvarov_source* source, size_t group,
                                                   uint8_t digest[32], tesvarov_failure* failure);

/* SHA-256 of an image's bytes as the source stores them. */
TESVAROV_API tesvarov_status tesvarov_image_sha256(tesvarov_source* source, size_t group,
                                                   size_t image, uint8_t digest[32],
                                                   tesvarov_failure* failure);

/* An image's difference hash as the triage tools compute an icon's (Pillow:
 * convert("L"), resize((9, 8), LANCZOS), a bit set where a pixel is
 * brighter than its right neighbour, bit k of byte n for pixel 8n + k).
 * Printed with "%016" PRIx64, it is the 16 hexadecimal digits they show. */
TESVAROV_API tesvarov_status tesvarov_image_dhash(tesvarov_source* source, size_t group,
                                                  size_t image, uint64_t* dhash,
                                                  tesvarov_failure* failure);

/* The same of the main icon: the first group's largest image (the most
 * pixels, then the most bits per pixel, the first of equals), whose index
 * goes to *image when image is not null. */
TESVAROV_API tesvarov_status tesvarov_main_icon_dhash(tesvarov_source* source, uint64_t* dhash,
                                                      size_t* image, tesvarov_failure* failure);

#ifdef __cplusplus
}
#endif

#endif /* TESVAROV_TESVAROV_H */
