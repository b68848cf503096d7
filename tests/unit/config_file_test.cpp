// The configuration file's reader: files and the sections and entries they
// hold, and files and the fault and line they are refused at.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "persistence/config_file.h"

namespace tarvolin {
namespace {

using Kind = ConfigSectionKind;

// A reading in one line of text, so that a table's expectation reads as the
// file does: "[profile work]@2 length=20@3".
std::string Show(const std::variant<ConfigFile, ConfigError>& read)
{
    if (const auto* error = std::get_if<ConfigError>(&read)) {
        return "fault " + std::to_string(static_cast<int>(error->fault)) + " line " +
               std::to_string(error->line) + " '" + error->name + "' first " +
               std::to_string(error->firstLine);
    }
    std::string out;
    for (const ConfigSection& s : std::get<ConfigFile>(read).sections) {
        static constexpr const char* kWords[] = {"default", "profile", "site"};
        out += std::string(out.empty() ? "" : " ") + "[" + kWords[static_cast<int>(s.kind)] +
               (s.name.empty() ? "" : " " + s.name) + "]@" + std::to_string(s.line);
        for (const ConfigEntry& e : s.entries) {
            out += " " + e.key + "=<" + e.value + ">@" + std::to_string(e.line);
        }
    }
    return out;
}

std::string Error(ConfigFault fault, std::size_t line, std::string name = {}, std::size_t first = 0)
{
    return Show(ConfigError{fault, line, std::move(name), first});
}

TEST(ConfigFile, ReadsSectionsAndEntriesInOrder)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\n\n# only comments\n; and this\n", ""},
        {"[default]\nlength = 20\n", "[default]@1 length=<20>@2"},
        {"# mine\n[default]\nlength=20\n\n[profile work]\nwords = 6\nseparator = -._\n"
         "[site ana.co.jp]\nrules = minlength: 12; required: digit\n",
         "[default]@2 length=<20>@3 [profile work]@5 words=<6>@6 separator=<-._>@7 "
         "[site ana.co.jp]@8 rules=<minlength: 12; required: digit>@9"},
        // Blanks around everything are trimmed; quotes keep what they hold.
        {"  [ profile \t phrase ]  \n\tseparator = \" \"\nprefix =  \"\"\nx = \"a \"b\" \"\n",
         "[profile phrase]@1 separator=< >@2 prefix=<>@3 x=<a \"b\" >@4"},
        {"[default]\nseparator = a\"b\nname = \"\"\"\n",
         "[default]@1 separator=<a\"b>@2 name=<\">@3"},
        // A '#' or ';' inside a value is part of it; an '=' after the first too.
        {"[default]\nrules = required: digit; # not a comment\nrequire = digit=2\n",
         "[default]@1 rules=<required: digit; # not a comment>@2 require=<digit=2>@3"},
        {"[default]\n  # indented comment\n\t; another\nlength = \n", "[default]@1 length=<>@4"},
        // CRLF, a byte-order mark, no newline at the end, UTF-8 values and names.
        {"\xEF\xBB\xBF[default]\r\nseparator = \xE3\x83\xBB\r\n[profile \xE4\xBB\x95\xE4\xBA\x8B]",
         "[default]@1 separator=<\xE3\x83\xBB>@2 [profile \xE4\xBB\x95\xE4\xBA\x8B]@3"},
        // Profile names may hold blanks; empty sections are kept.
        {"[profile my work]\n[site Example.COM]\n[default]\n",
         "[profile my work]@1 [site Example.COM]@2 [default]@3"},
        // The same key in two sections, a profile and a site of one name.
        {"[default]\nlength = 8\n[profile a]\nlength = 9\n[site a]\n",
         "[default]@1 length=<8>@2 [profile a]@3 length=<9>@4 [site a]@5"},
    };
    for (const auto& [text, reading] : cases) {
        EXPECT_EQ(Show(ReadConfig(text)), reading) << text;
    }
}

TEST(ConfigFile, RefusesWithTheFaultAndItsLine)
{
    using F = ConfigFault;
    const std::pair<std::string, std::string> cases[] = {
        {"length = 20\n", Error(F::KeyOutsideSection, 1, "length")},
        {"# c\n\nlength = 20\n[default]\n", Error(F::KeyOutsideSection, 3, "length")},
        {"[default]\nlength = 20\nlength = 21\n", Error(F::KeyTwice, 3, "length", 2)},
        {"[profile a]\nx=1\n[profile b]\n[profile a]\n", Error(F::ProfileTwice, 4, "a", 1)},
        {"[default]\n[default]\n", Error(F::DefaultTwice, 2, "", 1)},
        {"[site a.example]\n[site a.example]\n", Error(F::SiteTwice, 2, "a.example", 1)},
        {"[default]\nlength 20\n", Error(F::MissingEquals, 2)},
        {"[default]\n= 20\n", Error(F::EmptyKey, 2)},
        {"[default]\nseparator = \"\n", Error(F::UnclosedQuote, 2, "separator")},
        {"[default]\nseparator = \"ab\n", Error(F::UnclosedQuote, 2, "separator")},
        {"[default]\nseparator = \"a\" b\n", Error(F::UnclosedQuote, 2, "separator")},
        {"[default\n", Error(F::BadSection, 1)},
        {"[default] x\n", Error(F::BadSection, 1)},
        {"[profile a]b]\n", Error(F::BadSection, 1)},
        {"[profile [a]\n", Error(F::BadSection, 1)},
        {"[]\n", Error(F::UnknownSection, 1)},
        {"[Default]\n", Error(F::UnknownSection, 1, "Default")},
        {"[sites a]\n", Error(F::UnknownSection, 1, "sites")},
        {"[profile]\n", Error(F::MissingName, 1, "profile")},
        {"[site   ]\n", Error(F::MissingName, 1, "site")},
        {"[default x]\n", Error(F::NameAfterDefault, 1, "x")},
        {"[default]\nseparator = \xFF\n", Error(F::NotUtf8, 2)},
        {"[default]\nx = \xED\xA0\x80\n", Error(F::NotUtf8, 2)},  // a surrogate
        {"[default]\n# \xC3\n", Error(F::NotUtf8, 2)},            // in a comment too
        {std::string("[default]\nx = a\0b\n", 17), Error(F::ControlCharacter, 2)},
        {"[default]\nx = a\rb\n", Error(F::ControlCharacter, 2)},
        {"[default]\nx = a\x7F\n", Error(F::ControlCharacter, 2)},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[default]\n",
         Error(F::MissingEquals, 1)},  // a second mark is text
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(Show(ReadConfig(text)), error) << text;
    }
}

TEST(ConfigFile, TakesAFileOfTheLimitAndRefusesAByteMore)
{
    const std::string head = "[default]\n# ";
    std::string text = head + std::string(kMaxConfigFileSize - head.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), kMaxConfigFileSize);
    EXPECT_EQ(Show(ReadConfig(text)), "[default]@1");
    text += "\n";
    EXPECT_EQ(Show(ReadConfig(text)), Error(ConfigFault::TooLarge, 0));
}

TEST(ConfigFile, TabInsideAValueIsKept)
{
    EXPECT_EQ(Show(ReadConfig("[default]\nseparator = \"\t\"\nx = a\tb\n")),
              "[default]@1 separator=<\t>@2 x=<a\tb>@3");
}

}  // namespace
}  // namespace tarvolin
