/*
 * Tests collect_printers and printer_names against a RecordingSpooler. The first table sets the
 * spooler's names and default and expects the names as UTF-8, ordered by a case-insensitive key
 * compared by code point, with ties left in the spooler's order and the default marked. The second
 * table scripts spooler failures and checks both the calls made and whether a list or the failure
 * text comes back. The last test checks that printer_names reads only the records that fit in its
 * buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "printing/printer_list.hpp"
#include "printing/recording_spooler.hpp"

namespace velmorant::printing {
namespace {

using testing::RecordingSpooler;

// One expected entry; is_default starts false, so rows spell out only the default.
struct Listed {
    std::string name;
    bool is_default = false;
};

// Builds the PrinterEntry values that collect_printers returns, so whole lists compare with one
// EXPECT_EQ.
std::vector<PrinterEntry> entries(const std::vector<Listed>& listed) {
    std::vector<PrinterEntry> out;
    for (const auto& l : listed) {
        out.push_back({l.name, l.is_default});
    }
    return out;
}

TEST(PrinterList, DecodesSortsAndMarksTheDefault) {
    struct Case {
        const char* what;
        std::vector<const char16_t*> printers;  // a null entry has no name
        // nullopt means the spooler has no default printer at all; a value may still match no
        // listed name.
        std::optional<std::u16string> default_printer;
        std::vector<Listed> expected;
    };
    const Case cases[] = {
        {"capitals do not sort first",
         {u"Zebra-1", u"epson"},
         std::nullopt,
         {{"epson"}, {"Zebra-1"}}},
        {"an accented capital after z",
         {u"\u00C9cran", u"zebra", u"alpha"},
         std::nullopt,
         {{"alpha"}, {"zebra"}, {"\u00C9cran"}}},
        {"a backslash between digits and letters",
         {u"caisse", u"\\\\serveur\\tm", u"3D"},
         std::nullopt,
         {{"3D"}, {"\\\\serveur\\tm"}, {"caisse"}}},
        {"a prefix first", {u"Caisse-2", u"Caisse"}, std::nullopt, {{"Caisse"}, {"Caisse-2"}}},
        {"equal keys keep the spooler's order",
         {u"EPSON", u"epson", u"Epson", u"a"},
         std::nullopt,
         {{"a"}, {"EPSON"}, {"epson"}, {"Epson"}}},
        {"the full mapping: U+0130 is i and a dot above",
         {u"\u0130b", u"ic", u"ia"},
         std::nullopt,
         {{"ia"}, {"ic"}, {"\u0130b"}}},
        {"a final capital sigma keys as a final sigma",
         {u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2"},
         std::nullopt,
         {{"\u039F\u0394\u039F\u03A3"}, {"\u03BF\u03B4\u03BF\u03C2"}}},
        {"unpaired surrogates become U+FFFD",
         {u"b\xD800x", u"a\xDC00", u"c\xD800"},
         std::nullopt,
         {{"a\uFFFD"}, {"b\uFFFDx"}, {"c\uFFFD"}}},
        {"a surrogate pair is one code point",
         {u"\U0001F5A8", u"z"},
         std::nullopt,
         {{"z"}, {"\U0001F5A8"}}},
        {"a lone surrogate is a name", {u"\xDFFF"}, std::nullopt, {{"\uFFFD"}}},
        {"null and empty names are skipped", {nullptr, u"", u"a", nullptr}, std::nullopt, {{"a"}}},
        {"only null and empty names", {nullptr, u""}, u"a", {}},
        {"no printers, a default", {}, u"zebra", {}},
        {"the default keeps its place",
         {u"zebra", u"alpha", u"mid"},
         u"mid",
         {{"alpha"}, {"mid", true}, {"zebra"}}},
        {"duplicates of the default are both marked",
         {u"caisse", u"alpha", u"caisse"},
         u"caisse",
         {{"alpha"}, {"caisse", true}, {"caisse", true}}},
        {"a default differing in case marks nothing", {u"zebra"}, u"Zebra", {{"zebra"}}},
        {"a default not listed marks nothing", {u"zebra"}, u"cuisine", {{"zebra"}}},
        {"an empty default marks nothing", {u"zebra"}, u"", {{"zebra"}}},
        {"the default is decoded as the names are", {u"z\xD800"}, u"z\xD800", {{"z\uFFFD", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh spooler per row, so neither calls nor the remembered enumeration size carry
        // over.
        RecordingSpooler spooler;
        spooler.printers = c.printers;
        spooler.default_printer = c.default_printer;
        auto listed = collect_printers(spooler);
        // Every row here expects a list, even with no printers or no named printer.
        ASSERT_TRUE(listed);
        EXPECT_EQ(*listed, entries(c.expected));
    }
}

TEST(PrinterList, AsksTheSpoolerTwiceForEachAnswer) {
    struct Case {
        const char* what;
        // Runs after the common setup and changes only what the row is about.
        std::function<void(RecordingSpooler&)> script;
        std::vector<std::string> calls;
        std::optional<std::vector<Listed>> expected;  // none: the failure text
    };
    // The full sequence: a size query and a fetch for the default, then the same for the
    // enumeration.
    const std::vector<std::string> all = {"GetDefaultPrinterW(size)", "GetDefaultPrinterW",
                                          "EnumPrintersW(size)", "EnumPrintersW"};
    // A missing or failing default still lists the printers, unmarked. A size query answering 0
    // stops before the fetch and gives an empty list. Only a failing enumeration fetch gives the
    // failure text.
    const Case cases[] = {
        {"both answer", [](auto&) {}, all, {{{"a"}, {"b", true}}}},
        {"no default printer",
         [](auto& s) { s.default_printer.reset(); },
         {"GetDefaultPrinterW(size)", "EnumPrintersW(size)", "EnumPrintersW"},
         {{{"a"}, {"b"}}}},
        {"the default's name fails",
         [](auto& s) { s.default_name_fails = true; },
         all,
         {{{"a"}, {"b"}}}},
        {"the size query reports nothing",
         [](auto& s) { s.size_query_reports_nothing = true; },
         {"GetDefaultPrinterW(size)", "GetDefaultPrinterW", "EnumPrintersW(size)"},
         std::vector<Listed>{}},
        {"the enumeration fails", [](auto& s) { s.enumeration_fails = true; }, all, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSpooler spooler;
        spooler.printers = {u"b", u"a"};
        // A default of one unit, u"b", so the baseline marks "b" after sorting it behind "a".
        spooler.default_printer.emplace(1, u'b');
        c.script(spooler);
        auto listed = collect_printers(spooler);
        // Calls are checked even when a list is returned, so an extra or missing query fails.
        EXPECT_EQ(spooler.calls, c.calls);
        if (c.expected) {
            ASSERT_TRUE(listed);
            EXPECT_EQ(*listed, entries(*c.expected));
        } else {
            ASSERT_FALSE(listed);
            EXPECT_EQ(listed.error(), "Impossible de lister les imprimantes Windows.");
        }
    }
}

// The buffer holds one record plus 3 spare bytes while the count claims 1000 records; only "a" may
// come back, so no record beyond the bytes given is read.
TEST(PrinterList, ReadsNoRecordPastTheBuffer) {
    const char16_t name[] = u"a";
    const platform::PrinterInfo4 record{name, nullptr, 0};
    std::vector<std::uint8_t> buffer(sizeof record + 3);
    std::memcpy(buffer.data(), &record, sizeof record);
    EXPECT_EQ(printer_names(buffer, 1000), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace velmorant::printing
