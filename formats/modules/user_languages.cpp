/*
 * Builds the ordered list of languages to try for a resource looked up without one, and maps POSIX
 * locale names to Windows language identifiers. PreferredResourceLanguages starts the list with
 * neutral, adds candidates through AddLanguage, which drops repeats so each language keeps its
 * first position, and closes with US English. On Windows the candidates come from the thread, user
 * and system settings. Elsewhere LC_CTYPE and LC_MESSAGES are each resolved from the environment
 * and passed through LanguageOfLocaleName, which tries the country table before the
 * primary-language table.
 */
#include "formats/modules/user_languages.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tesvarov::platform::modulefile {
namespace {

constexpr uint16_t kNeutral = 0x0000;
constexpr uint16_t kUsEnglish = 0x0409;
constexpr uint16_t kDefaultSublanguage = 1;

// The sublanguage goes above bit 10 and the primary language in the low ten bits; e.g. primary
// 0x07 with sublanguage 3 gives 0x0C07, the identifier listed for de_AT.
uint16_t MakeLanguage(uint16_t primary, uint16_t sublanguage) {
  return static_cast<uint16_t>((sublanguage << 10) | primary);
}
// Keeps the low ten bits, which is the same language with the neutral sublanguage 0; e.g. 0x0C07
// gives 0x0007.
uint16_t PrimaryOf(uint16_t language) { return language & 0x3FF; }

struct PrimaryLanguage {
  std::string_view code;
  uint16_t primary;
};
// ISO 639-1 codes and Windows primary language identifiers.
constexpr PrimaryLanguage kPrimaryLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14}, {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C},
    {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22},
    {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29},
    {"vi", 0x2A}, {"hy", 0x2B}, {"az", 0x2C}, {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36},
    {"ka", 0x37}, {"hi", 0x39}, {"ms", 0x3E}, {"kk", 0x3F}, {"sw", 0x41}, {"uz", 0x43},
    {"bn", 0x45}, {"ta", 0x49}, {"mn", 0x50}, {"gl", 0x56}, {"ne", 0x61}, {"fil", 0x64},
};

struct CountryLanguage {
  std::string_view locale;  // language_COUNTRY
  uint16_t language;
};
// Where a country's sublanguage is not the language's default one.
constexpr CountryLanguage kCountryLanguages[] = {
    {"zh_TW", 0x0404}, {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404},
    {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809},
    {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007},
    {"de_LI", 0x1407}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
    {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"es_CO", 0x240A}, {"es_CL", 0x340A},
    {"es_US", 0x540A}, {"pt_PT", 0x0816}, {"it_CH", 0x0810}, {"nl_BE", 0x0813}, {"sv_FI", 0x081D},
    {"nn_NO", 0x0814}, {"sr_RS", 0x241A}, {"ko_KR", 0x0412}, {"ar_EG", 0x0C01}, {"ms_BN", 0x083E},
};

}  // namespace

std::optional<uint16_t> LanguageOfLocaleName(std::string_view name) {
  // language[_COUNTRY][.codeset][@modifier]
  name = name.substr(0, std::min(name.find('.'), name.find('@')));
  // When there is no '_', find gives npos and `code` is the whole name; "C", "POSIX" and "" then
  // match neither table and give none.
  const size_t underscore = name.find('_');
  const std::string_view code = name.substr(0, underscore);
  // The exact language_COUNTRY pair is tried first, so "en_GB" gives 0x0809 rather than the
  // default-sublanguage 0x0409.
  for (const CountryLanguage& country : kCountryLanguages) {
    if (country.locale == name) return country.language;
  }
  // A known language of an unlisted country, e.g. "fr_SN", gets sublanguage 1: 0x040C.
  for (const PrimaryLanguage& language : kPrimaryLanguages) {
    if (language.code == code) return MakeLanguage(language.primary, kDefaultSublanguage);
  }
  return std::nullopt;
}

namespace {

// A linear search is enough for a list of a few entries; keeping the first occurrence preserves
// the preference order.
void AddLanguage(std::vector<uint16_t>* languages, uint16_t language) {
  if (std::find(languages->begin(), languages->end(), language) == languages->end()) {
    languages->push_back(language);
  }
}

// e.g. 0x0C07 adds 0x0C07, then 0x0007.
void AddWithNeutralSublanguage(std::vector<uint16_t>* languages, uint16_t language) {
  AddLanguage(languages, language);
  AddLanguage(languages, PrimaryOf(language));
}

#ifndef _WIN32
// The locale name that a category takes, as setlocale(category, "") does.
std::string_view LocaleOfCategory(const char* category) {
  // LC_ALL overrides the category and LANG is the fallback; a set but empty variable counts as
  // unset. The view points into the environment's own storage.
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "";
}
#endif

}  // namespace

std::vector<uint16_t> PreferredResourceLanguages() {
  std::vector<uint16_t> languages{kNeutral};
#ifdef _WIN32
  AddLanguage(&languages, LANGIDFROMLCID(GetThreadLocale()));  // without its neutral form
  AddWithNeutralSublanguage(&languages, GetUserDefaultLangID());
  AddWithNeutralSublanguage(&languages, GetSystemDefaultLangID());
#else
  // The C locale, or one of a language not known here, counts as US
  // English, as Wine takes it.
  for (const char* category : {"LC_CTYPE", "LC_MESSAGES"}) {
    // With only LANG=de_AT.UTF-8 set, both categories give 0x0C07, so the list becomes 0x0000,
    // 0x0C07, 0x0007, then 0x0409 below. With nothing set, "" maps to US English, giving 0x0409
    // and 0x0009.
    AddWithNeutralSublanguage(
        &languages, LanguageOfLocaleName(LocaleOfCategory(category)).value_or(kUsEnglish));
  }
#endif
  // Has no effect when US English was already added above, as it is for the C locale.
  AddLanguage(&languages, kUsEnglish);
  return languages;
}

}  // namespace tesvarov::platform::modulefile
