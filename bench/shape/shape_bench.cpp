// Reordering, shaping and the conversion wrappers, each beside ICU's
// counterpart on the same texts, so that one run gives the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unicode/ubidi.h>
#include <unicode/ucnv.h>
#include <unicode/ushape.h>

#include "taverin/convert/convert.h"
#include "taverin/shape/bidi.h"
#include "taverin/shape/shape.h"

namespace {

using U16 = std::u16string;

// Lines of the three kinds, repeated to the exact length.
U16 line(const char* kind, size_t length) {
  U16 pattern;
  if (std::string(kind) == "hebrew")
    pattern = u"\u05E9\u05DC\u05D5\u05DD world, \u05EA\u05D0\u05E8\u05D9\u05DA 12.03.2025 (\u05D9\u05D5\u05DD) ";
  else if (std::string(kind) == "arabic")
    pattern = u"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 2025/03/12 "
              u"\u0628\u0633\u0639\u0631 150 \u0631\u064A\u0627\u0644 ";
  else
    pattern = u"Monday, 12 March 2025 at 10:30 (local time) ";
  U16 text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

const char* const kKinds[] = {"hebrew", "arabic", "latin"};
const size_t kLengths[] = {16, 255, 256, 4000};

Converter hostConverter(const char* name) {
  Converter c = nullptr;
  if (createConverter(name, &c) != kLocaleOk) abort();
  return c;
}

UConverter* icuConverter(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name, &err);
  if (U_FAILURE(err)) abort();
  return c;
}

void registerAll() {
  for (const char* kind : kKinds) {
    for (size_t length : kLengths) {
      const U16 text = line(kind, length);
      const std::string tag = std::string(kind) + "/" + std::to_string(length);

      benchmark::RegisterBenchmark(("order/" + tag + "/ours").c_str(), [text](benchmark::State& s) {
        std::vector<UniChar> out(text.size() + 1);
        BidiInfo info{};
        for (auto _ : s) {
          UniOrderBidiString(text.c_str(), out.data(), out.size(), &info, kOrderToVisual);
          benchmark::DoNotOptimize(out.data());
        }
      });
      benchmark::RegisterBenchmark(("order/" + tag + "/icu").c_str(), [text](benchmark::State& s) {
        const int32_t n = static_cast<int32_t>(text.size());
        std::vector<UChar> shaped(text.size() + 1), out(text.size() + 1);
        UErrorCode err = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(n, 0, &err);
        for (auto _ : s) {
          err = U_ZERO_ERROR;
          u_shapeArabic(text.data(), n, shaped.data(), n + 1, U_SHAPE_LETTERS_SHAPE, &err);
          ubidi_setPara(bidi, shaped.data(), n, UBIDI_DEFAULT_LTR, nullptr, &err);
          ubidi_writeReordered(bidi, out.data(), n + 1, UBIDI_DO_MIRRORING, &err);
          benchmark::DoNotOptimize(out.data());
        }
        if (U_FAILURE(err)) s.SkipWithError(u_errorName(err));
        ubidi_close(bidi);
      });

      benchmark::RegisterBenchmark(("shape/" + tag + "/ours").c_str(), [text](benchmark::State& s) {
        std::vector<UniChar> out(text.size() + 1);
        for (auto _ : s) {
          UniShapeArabic(text.c_str(), out.data(), out.size());
          benchmark::DoNotOptimize(out.data());
        }
      });
      benchmark::RegisterBenchmark(("shape/" + tag + "/icu").c_str(), [text](benchmark::State& s) {
        const int32_t n = static_cast<int32_t>(text.size());
        std::vector<UChar> out(text.size() + 1);
        for (auto _ : s) {
          UErrorCode err = U_ZERO_ERROR;
          u_shapeArabic(text.data(), n, out.data(), n + 1, U_SHAPE_LETTERS_SHAPE, &err);
          benchmark::DoNotOptimize(out.data());
        }
      });
    }
  }

  // The wrappers on text without right-to-left content, reorder flag set,
  // against the host conversion alone and against ICU alone.
  const struct {
    const char* host;
    const char* icu;
  } codepages[] = {{"IBM-1208", "UTF-8"}, {"IBM-1252", "windows-1252"}};
  for (const auto& cp : codepages) {
    for (size_t length : kLengths) {
      const U16 text = line("latin", length);
      const std::string tag = std::string(cp.icu) + "/" + std::to_string(length);
      std::string bytes(text.size() + 1, '\0');
      {
        Converter c = hostConverter(cp.host);
        convertStringFromUcs(c, text.c_str(), bytes.data(), bytes.size());
        freeConverter(c);
      }
      bytes.resize(text.size());
      const std::string hostName = cp.host, icuName = cp.icu;

      benchmark::RegisterBenchmark(("fromuni/" + tag + "/ours").c_str(),
                                   [text, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<char> out(text.size() + 1);
        const int size = static_cast<int>(out.size());
        for (auto _ : s) {
          ConvertFromUni(c, text.c_str(), out.data(), size, size, 1, nullptr);
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      });
      benchmark::RegisterBenchmark(("fromuni/" + tag + "/host").c_str(),
                                   [text, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<char> out(text.size() + 1);
        for (auto _ : s) {
          convertStringFromUcs(c, text.c_str(), out.data(), out.size());
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      });
      benchmark::RegisterBenchmark(("fromuni/" + tag + "/icu").c_str(),
                                   [text, icuName](benchmark::State& s) {
        UConverter* c = icuConverter(icuName.c_str());
        std::vector<char> out(text.size() + 1);
        const int32_t size = static_cast<int32_t>(out.size());
        for (auto _ : s) {
          UErrorCode err = U_ZERO_ERROR;
          ucnv_fromUChars(c, out.data(), size, text.c_str(), -1, &err);
          benchmark::DoNotOptimize(out.data());
        }
        ucnv_close(c);
      });

      benchmark::RegisterBenchmark(("touni/" + tag + "/ours").c_str(),
                                   [bytes, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<UniChar> out(bytes.size() + 1);
        const int capacity = static_cast<int>(out.size());
        const int sourceBytes = static_cast<int>(bytes.size()) + 1;
        for (auto _ : s) {
          ConvertToUni(c, out.data(), bytes.c_str(), capacity, sourceBytes, 1);
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      });
      benchmark::RegisterBenchmark(("touni/" + tag + "/host").c_str(),
                                   [bytes, hostName](benchmark::State& s) {
        Converter c = hostConverter(hostName.c_str());
        std::vector<UniChar> out(bytes.size() + 1);
        for (auto _ : s) {
          const char* src = bytes.c_str();
          size_t srcLeft = bytes.size() + 1;
          UniChar* dst = out.data();
          size_t dstLeft = out.size();
          size_t substitutions = 0;
          convertToUcs(c, &src, &srcLeft, &dst, &dstLeft, &substitutions);
          benchmark::DoNotOptimize(out.data());
        }
        freeConverter(c);
      });
      benchmark::RegisterBenchmark(("touni/" + tag + "/icu").c_str(),
                                   [bytes, icuName](benchmark::State& s) {
        UConverter* c = icuConverter(icuName.c_str());
        std::vector<UChar> out(bytes.size() + 1);
        const int32_t capacity = static_cast<int32_t>(out.size());
        const int32_t n = static_cast<int32_t>(bytes.size()) + 1;
        for (auto _ : s) {
          UErrorCode err = U_ZERO_ERROR;
          ucnv_toUChars(c, out.data(), capacity, bytes.c_str(), n, &err);
          benchmark::DoNotOptimize(out.data());
        }
        ucnv_close(c);
      });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The host root must not be the user's own.
  char pattern[] = "/tmp/taverin-bench-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) return 2;
  setenv("TAVERIN_HOST", dir, 1);
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
