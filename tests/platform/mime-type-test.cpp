/*
 * Checks MIME lookups and host name parsing mostly through tables of inputs and expected answers,
 * each loop printing the failing input. Expected types are exact strings, while comments and the
 * real host name, which depend on the machine, are only checked for being present.
 */
#include "tolvane/platform/host-name.h"
#include "tolvane/platform/mime-type.h"

#include <gtest/gtest.h>

TEST(MimeType, ByName)
{
    // The longest known suffix decides, so ".tar.gz" is not plain gzip, and case is ignored for
    // "JPG". An unknown last extension does not fall back to the ".txt" before it. "Makefile"
    // matches as a whole name.
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"photo.JPG", "image/jpeg"},
        {"notes.txt", "text/plain"},
        {"backup.tar.gz", "application/x-compressed-tar"},
        {"Makefile", "text/x-makefile"},
        {"no-extension", "application/octet-stream"},
        {"notes.txt.unknownext", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mimeTypeForName(c.name), c.type) << c.name;
}

TEST(MimeType, InheritanceAndFamilies)
{
    EXPECT_TRUE(mimeInherits("image/svg+xml", "application/xml"));
    EXPECT_TRUE(mimeInherits("text/plain", "text/plain"));
    EXPECT_TRUE(mimeInherits("application/x-gzip", "application/gzip")); // an alias
    EXPECT_FALSE(mimeInherits("text/plain", "image/png"));
    EXPECT_EQ(mimeComment("no/such-type"), "");
    EXPECT_FALSE(mimeComment("image/png").empty());

    // The family does not simply follow the part before the slash: image/svg+xml conforms to text,
    // and several application/ types are archives. An unknown type conforms to nothing here rather
    // than failing.
    const struct {
        const char* type;
        MimeFamily family;
        bool conforms;
    } cases[] = {
        {"image/png", MimeFamily::image, true},
        {"image/svg+xml", MimeFamily::text, true},
        {"audio/mpeg", MimeFamily::audiovisual, true},
        {"video/mp4", MimeFamily::audiovisual, true},
        {"image/png", MimeFamily::audiovisual, false},
        {"text/x-c++src", MimeFamily::text, true},
        {"application/pdf", MimeFamily::pdf, true},
        {"application/pdf", MimeFamily::text, false},
        {"application/x-compressed-tar", MimeFamily::archive, true},
        {"application/x-bzip2", MimeFamily::archive, true},
        {"application/x-rar", MimeFamily::archive, true},
        {"text/plain", MimeFamily::archive, false},
        {"application/x-desktop", MimeFamily::application, true},
        {"application/vnd.appimage", MimeFamily::application, true},
        {"application/x-pie-executable", MimeFamily::application, true},
        {"inode/directory", MimeFamily::application, false},
        {"no/such-type", MimeFamily::text, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mimeConforms(c.type, c.family), c.conforms) << c.type << " " << static_cast<int>(c.family);
}

TEST(HostName, PrettyNameFromMachineInfo)
{
    // Values follow shell-like quoting. Single quotes keep inner double quotes, a backslash keeps
    // the blank in "Desk top", and an unquoted " #" ends the value. A missing final newline is
    // accepted, and a commented-out key gives an empty name.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"PRETTY_HOSTNAME=\"Anna's Laptop\"\n", "Anna's Laptop"},
        {"CHASSIS=laptop\nPRETTY_HOSTNAME='Büro \"3\"'\nDEPLOYMENT=x\n", "Büro \"3\""},
        {"PRETTY_HOSTNAME=Desk\\ top # comment\n", "Desk top"},
        {"PRETTY_HOSTNAME=\"say \\\"hi\\\"\"", "say \"hi\""},
        {"# PRETTY_HOSTNAME=Commented\nICON_NAME=computer\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostPrettyNameParse(c.text), c.name) << c.text;
    EXPECT_FALSE(hostPrettyName().empty());
}
