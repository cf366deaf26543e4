// The first icon group's images, from opening the file to having their
// bytes: our C API against LIEF 0.9's C++ API, in one process, alternately,
// file by file.
//
//   c_api_vs_lief [--rounds N] [--each] FILE_OR_FOLDER...
//
// Ours: tesvarov_open_path, tesvarov_image_count of group 0,
// tesvarov_image_bytes of each image, tesvarov_close. LIEF:
// LIEF::PE::Parser::parse, then resources_manager().icons(), which gives the
// images of every group in the resource tree's order, the first group's
// first. A folder stands for its regular files. Prints, for the files
// together, the sum of the per-file medians of each, their ratio, and how
// many files each read (a failure, a throw or no image counts as not read;
// LIEF's throws are also counted), and the lowest per-file ratio; --each adds
// a line per file.
#include <LIEF/PE.hpp>
#include <LIEF/logging.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tesvarov/tesvarov.h"

namespace {

using Clock = std::chrono::steady_clock;

struct BufferFreer {
  void operator()(std::uint8_t* buffer) const { tesvarov_free(buffer); }
};
struct SourceCloser {
  void operator()(tesvarov_source* source) const { tesvarov_close(source); }
};

struct OurImage {
  std::unique_ptr<std::uint8_t, BufferFreer> bytes;
  std::size_t size = 0;
};
using OurImages = std::vector<OurImage>;
using LiefImages = std::vector<LIEF::PE::ResourceIcon>;

// How a read ended: the images, a failure or refusal, or an exception.
enum class Outcome { kRead, kNotRead, kThrew };

// The first group's images by our C API.
Outcome ReadOurs(const std::string& path, OurImages& images) {
  tesvarov_source* opened = nullptr;
  if (tesvarov_open_path(path.c_str(), &opened, nullptr) != TESVAROV_OK) {
    return Outcome::kNotRead;
  }
  const std::unique_ptr<tesvarov_source, SourceCloser> source(opened);
  std::size_t count = 0;
  if (tesvarov_image_count(source.get(), 0, &count, nullptr) != TESVAROV_OK || count == 0) {
    return Outcome::kNotRead;
  }
  for (std::size_t image = 0; image < count; ++image) {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    if (tesvarov_image_bytes(source.get(), 0, image, &bytes, &size, nullptr) != TESVAROV_OK) {
      return Outcome::kNotRead;
    }
    images.push_back({std::unique_ptr<std::uint8_t, BufferFreer>(bytes), size});
  }
  return Outcome::kRead;
}

// Every group's images by LIEF, in its order; not read when it refuses the
// file or finds no icon.
Outcome ReadLief(const std::string& path, LiefImages& images) {
  try {
    const std::unique_ptr<LIEF::PE::Binary> binary = LIEF::PE::Parser::parse(path);
    if (!binary || !binary->has_resources()) {
      return Outcome::kNotRead;
    }
    images = binary->resources_manager().icons();
    return images.empty() ? Outcome::kNotRead : Outcome::kRead;
  } catch (...) {  // LIEF 0.9 throws its own exceptions and std ones alike
    return Outcome::kThrew;
  }
}

// One read, timed; what it read is released after the clock stops.
template <typename Images>
struct Timed {
  double seconds = 0;
  Outcome outcome = Outcome::kNotRead;
  Images images;

  [[nodiscard]] bool Read() const { return outcome == Outcome::kRead; }
};

template <typename Images>
Timed<Images> Time(Outcome (*read)(const std::string&, Images&), const std::string& path) {
  Timed<Images> timed;
  const Clock::time_point start = Clock::now();
  timed.outcome = read(path, timed.images);
  timed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return timed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Whether LIEF's first images are ours, byte for byte.
bool SameFirstGroup(const OurImages& ours, const LiefImages& lief) {
  if (lief.size() < ours.size()) {
    return false;
  }
  for (std::size_t index = 0; index < ours.size(); ++index) {
    const std::vector<std::uint8_t>& pixels = lief[index].pixels();
    const std::uint8_t* bytes = ours[index].bytes.get();
    if (!std::equal(pixels.begin(), pixels.end(), bytes, bytes + ours[index].size)) {
      return false;
    }
  }
  return true;
}

const char* Describe(Outcome outcome) {
  switch (outcome) {
    case Outcome::kRead:
      return "read";
    case Outcome::kNotRead:
      return "not read";
    case Outcome::kThrew:
      return "threw";
  }
  return "?";
}

std::vector<std::string> FilesOf(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    if (std::filesystem::is_directory(argument)) {
      std::vector<std::string> inside;
      for (const auto& entry : std::filesystem::directory_iterator(argument)) {
        if (entry.is_regular_file()) {
          inside.push_back(entry.path().string());
        }
      }
      std::sort(inside.begin(), inside.end());
      files.insert(files.end(), inside.begin(), inside.end());
    } else {
      files.push_back(argument);
    }
  }
  return files;
}

struct Options {
  int rounds = 5;
  bool each = false;
  std::vector<std::string> files;
};

bool Parse(int argc, char** argv, Options& options) {
  std::vector<std::string> arguments;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--rounds" && index + 1 < argc) {
      options.rounds = std::atoi(argv[++index]);
    } else if (argument == "--each") {
      options.each = true;
    } else {
      arguments.push_back(argument);
    }
  }
  options.files = FilesOf(arguments);
  return options.rounds > 0 && !options.files.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    (void)std::fprintf(stderr, "usage: c_api_vs_lief [--rounds N] [--each] FILE_OR_FOLDER...\n");
    return 2;
  }
  LIEF::Logger::disable();

  double ours_total = 0;
  double lief_total = 0;
  int ours_read = 0;
  int lief_read = 0;
  int lief_threw = 0;
  int both_read = 0;
  int same = 0;
  std::vector<double> ratios;
  double lowest_ratio = 0;
  std::string lowest_file;
  for (const std::string& path : options.files) {
    std::vector<double> ours_times;
    std::vector<double> lief_times;
    Timed<OurImages> ours;
    Timed<LiefImages> lief;
    for (int round = 0; round < options.rounds; ++round) {
      ours = Time(ReadOurs, path);
      lief = Time(ReadLief, path);
      ours_times.push_back(ours.seconds);
      lief_times.push_back(lief.seconds);
    }
    const double ours_median = Median(ours_times);
    const double lief_median = Median(lief_times);
    ours_total += ours_median;
    lief_total += lief_median;
    ratios.push_back(lief_median / ours_median);
    if (lowest_file.empty() || ratios.back() < lowest_ratio) {
      lowest_ratio = ratios.back();
      lowest_file = path;
    }
    ours_read += ours.Read() ? 1 : 0;
    lief_read += lief.Read() ? 1 : 0;
    lief_threw += lief.outcome == Outcome::kThrew ? 1 : 0;
    if (ours.Read() && lief.Read()) {
      ++both_read;
      same += SameFirstGroup(ours.images, lief.images) ? 1 : 0;
    }
    if (options.each) {
      std::printf("%-60s ours %10.3f ms (%s)  LIEF %10.3f ms (%s)  %7.1fx\n", path.c_str(),
                  ours_median * 1e3, ours.Read() ? "read" : "not read", lief_median * 1e3,
                  Describe(lief.outcome), lief_median / ours_median);
    }
  }

  std::printf("%zu files, %d rounds each, alternating; medians per file, summed\n",
              options.files.size(), options.rounds);
  std::printf("ours (C API)   %12.3f ms   read %d files\n", ours_total * 1e3, ours_read);
  std::printf("LIEF 0.9       %12.3f ms   read %d files, threw on %d\n", lief_total * 1e3,
              lief_read, lief_threw);
  std::printf("ratio          %12.1fx faster (total); per-file ratio median %.1fx\n",
              lief_total / ours_total, Median(ratios));
  const auto under_goal =
      std::count_if(ratios.begin(), ratios.end(), [](double ratio) { return ratio < 10; });
  std::printf("per file       lowest %.1fx (%s); %td of %zu files under 10x\n", lowest_ratio,
              lowest_file.c_str(), under_goal, ratios.size());
  std::printf("read by both   %d files, of which LIEF's first images equal ours in %d\n", both_read,
              same);
  return 0;
}
