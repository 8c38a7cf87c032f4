#include "tolvane/platform/user-defaults.h"

#include "tests/support/test-tree.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr const char* kKey = "tolvane.peekStyle";

/// What QSettings, which kept the file before, reads under `key` in the INI file `path`:
/// the text, or nothing when the value is absent or no text.
std::optional<std::string> qsettingsValue(const std::string& path, const char* key = kKey)
{
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

} // namespace

TEST(UserDefaults, TheFileIsTheOneQSettingsKeeps)
{
    TestTree tree;
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tolvane"),
                           QStringLiteral("tolvane"));
    EXPECT_EQ(userDefaultsPath(), native.fileName().toStdString());
    EXPECT_EQ(userDefaultsPath(), tree.path(".config/tolvane/tolvane.conf"));
}

TEST(UserDefaults, AValueReadsBackBothWaysWithQSettings)
{
    TestTree tree;
    const std::string values[] = {"Zoom Fill",
                                  "",
                                  "a, b",
                                  " lead",
                                  "trail ",
                                  "semi;colon",
                                  "eq=ual",
                                  "#hash",
                                  "[br]",
                                  "@at",
                                  "@Size(1 2)",
                                  "q\"uote",
                                  "back\\slash",
                                  "tab\there",
                                  "new\nline",
                                  "x\x01"
                                  "9y",
                                  "del\x7f",
                                  "caf\xC3\xA9",
                                  "\xE4\xB8\xAD\xE6\x96\x87"};
    int n = 0;
    for (const std::string& value : values) {
        // Each case in its own file: QSettings keeps what it read of a file in memory.
        const std::string name = "qsettings-" + std::to_string(n) + ".conf";
        const std::string theirs = tree.path(name);
        {
            QSettings settings(QString::fromStdString(theirs), QSettings::IniFormat);
            settings.setValue(QString::fromLatin1(kKey), QString::fromStdString(value));
        }
        const std::string written = tree.read(name);
        EXPECT_EQ(userDefaultsTextValue(written, kKey), value) << written;

        const std::string text = userDefaultsTextWith("", kKey, value);
        const std::string ours = tree.write("own-" + std::to_string(n++) + ".conf", text);
        EXPECT_EQ(qsettingsValue(ours), value) << text;
        EXPECT_EQ(userDefaultsTextValue(text, kKey), value) << text;
    }
    EXPECT_EQ(userDefaultsTextWith("", kKey, "Zoom Fill"), "[General]\ntolvane.peekStyle=Zoom Fill\n");
}

TEST(UserDefaults, ReadsWhatQSettingsReadsInAFileWrittenByHand)
{
    TestTree tree;
    const std::string files[] = {
        "tolvane.peekStyle=Before Any Section\n",
        "[general]\ntolvane.peekStyle =  spaced  \n",
        "[General]\r\ntolvane.peekStyle=crlf\r\n",
        "; comment\n[General]\n;tolvane.peekStyle=no\n  tolvane.peekStyle=indented ; note\n",
        "[General]\ntolvane.peekStyle=first\ntolvane.peekStyle=last\n",
        "[General]\ntolvane%2EpeekStyle=escaped key\n",
        "[General]\ntolvane.peekStyle=a \"b\"  c \"d\"\\t e\n",
        "[General]\ntolvane.peekStyle=\\x41\\102\\t\\q\n",
        "[General]\ntolvane.peekStyle=\"\"\n",
        // Not text, or not here: a list, an empty value, another group, no "=".
        "[General]\ntolvane.peekStyle=a, b\n",
        "[General]\ntolvane.peekStyle=@Invalid()\n",
        "[Window]\ntolvane.peekStyle=elsewhere\n",
        "[%General]\ntolvane.peekStyle=a group named General\n",
        "[General]\ntolvane.peekStyle\n",
    };
    int n = 0;
    for (const std::string& file : files) {
        const std::string path = tree.write("hand-" + std::to_string(n++) + ".conf", file);
        EXPECT_EQ(userDefaultsTextValue(file, kKey), qsettingsValue(path)) << file;
    }
}

TEST(UserDefaults, AnEditChangesTheKeysLineAlone)
{
    const std::string tail = "\n[Window]\n; kept\ngeometry=@ByteArray(abc)\ntolvane.peekStyle=other group\n";
    const std::tuple<std::string, std::optional<std::string>, std::string> cases[] = {
        {"[General]\nother=1\ntolvane.peekStyle=Old\n" + tail, "New",
         "[General]\nother=1\ntolvane.peekStyle=New\n" + tail},
        {"[General]\nother=1\ntolvane.peekStyle=Old\n" + tail, std::nullopt, "[General]\nother=1\n" + tail},
        {"[General]\nother=1\n" + tail, "New", "[General]\nother=1\ntolvane.peekStyle=New\n" + tail},
        {tail.substr(1), "New", "[General]\ntolvane.peekStyle=New\n\n" + tail.substr(1)},
        {"other=1\n" + tail, "New", "other=1\ntolvane.peekStyle=New\n" + tail},
        // Repeated lines become one; a line break is added to a last line without one.
        {"[General]\ntolvane.peekStyle=A\nx=1\ntolvane.peekStyle=B", "C",
         "[General]\nx=1\ntolvane.peekStyle=C\n"},
        {"[General]\r\ntolvane.peekStyle=A\r\n", "B", "[General]\r\ntolvane.peekStyle=B\r\n"},
        {"", std::nullopt, ""},
    };
    for (const auto& [text, value, expected] : cases)
        EXPECT_EQ(userDefaultsTextWith(text, kKey, value), expected) << text;
}
