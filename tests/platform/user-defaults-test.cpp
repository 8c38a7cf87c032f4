/*
 * Holds the user defaults file's reading, editing and locking to what Qt's QSettings does with the
 * same INI text. The text functions take and return strings, so the tests write their input and
 * output into files of a TestTree and let the QSettings helpers read those back as the reference.
 * The lock tests work on the real path from userDefaultsPath() instead, and play two writers
 * against each other on separate threads. There a WaitableValue reports progress, and every thread
 * is joined before the values it refers to go out of scope.
 */
#include "tolvane/platform/user-defaults.h"

#include "tests/support/test-tree.h"
#include "tests/support/waitable-value.h"
#include "tolvane/core/config-text.h"
#include "tolvane/platform/file-io.h"

#include <QSettings>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/file.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

// A key without a slash belongs to no group for QSettings, which keeps such keys under [General]
// in an INI file.
constexpr const char* kKey = "tolvane.peekStyle";

/// What QSettings, which kept the file before, reads under `key` in the INI file `path`:
/// the text, or nothing when the value is absent or no text.
std::optional<std::string> qsettingsValue(const std::string& path, const char* key = kKey)
{
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(key));
    // The type tells text from the rest: an unquoted "a, b" comes back as a string list, and an
    // absent key or @Invalid() as an invalid variant. An empty string is still text and is
    // returned as such.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

/// Every key QSettings reads in the INI file `path`, with its value's type and text.
std::map<std::string, std::string> qsettingsAll(const std::string& path)
{
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    std::map<std::string, std::string> all;
    // Keys of other groups come with the group in front, such as "Other/tolvane.peekStyle", so the
    // same name in two sections gives two entries.
    for (const QString& key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        // The type name keeps values apart that would join to the same text: a list of a and b
        // gives "QStringList: a|b", a plain string "QString: a|b".
        all[key.toStdString()] = std::string(value.typeName()) + ": " +
                                 value.toStringList().join(QStringLiteral("|")).toStdString();
    }
    return all;
}

/// Sets `key` with a QSettings of its own on another thread; `done` becomes true once
/// its write is through.
std::thread qsettingsWriteStart(const std::string& path, WaitableValue<bool>& done)
{
    // The path is copied into the thread, but `done` is held by reference, so the caller must join
    // the thread before `done` is destroyed.
    return std::thread([path, &done] {
        {
            QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
            settings.setValue(QStringLiteral("written"), QStringLiteral("by QSettings"));
            // Writes to disk now, taking the lock file on the way; setValue alone only changes
            // memory.
            settings.sync();
        }
        // Set after the block has destroyed the QSettings, so a true value means that no later
        // write of it can follow.
        done.set(true);
    });
}

// The condition given to waitFor: the flag itself.
const auto kDone = [](const bool& done) { return done; };

} // namespace

TEST(UserDefaults, TheFileIsTheOneQSettingsKeeps)
{
    TestTree tree;
    const QSettings native(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tolvane"),
                           QStringLiteral("tolvane"));
    EXPECT_EQ(userDefaultsPath(), native.fileName().toStdString());
    // Also pins the path inside the test tree, where the lock tests below write to it.
    EXPECT_EQ(userDefaultsPath(), tree.path(".config/tolvane/tolvane.conf"));
}

TEST(UserDefaults, AValueReadsBackBothWaysWithQSettings)
{
    TestTree tree;
    // Each value has something an INI writer must quote, escape or leave alone: separators, outer
    // spaces, a leading @ that marks a typed value, control characters, UTF-8. The 9 after the
    // \x01 byte is itself a hex digit, so a reader could take it into the escape unless the writer
    // guards it. The literal is split there because the C++ compiler would do the same.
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
            // The block ends the object's life, which flushes the value to disk before the file is
            // read below.
            QSettings settings(QString::fromStdString(theirs), QSettings::IniFormat);
            settings.setValue(QString::fromLatin1(kKey), QString::fromStdString(value));
        }
        const std::string written = tree.read(name);
        EXPECT_EQ(userDefaultsTextValue(written, kKey), value) << written;

        // The other direction: text made here from nothing must read the same through QSettings
        // and through the own reader.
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
    // No expected values stand here, as QSettings supplies them. In the escape case, for example,
    // \x41 and \102 are the hexadecimal and octal codes of A and B. Where a=foo ends in a
    // backslash, the key's line becomes part of a's value and both readers must find nothing.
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
        // A byte-order mark is skipped at the start of the file only.
        "\xEF\xBB\xBF[Other]\ntolvane.peekStyle=X\n",
        "\xEF\xBB\xBFtolvane.peekStyle=X\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF[Other]\ntolvane.peekStyle=X\n",
        " \xEF\xBB\xBF[Other]\ntolvane.peekStyle=X\n",
        // A backslash carries a line over the line break, a comment line never.
        "[General]\na=foo\\\ntolvane.peekStyle=X\n",
        "[General]\na=foo \\\n  tolvane.peekStyle=X\n",
        "[General]\na=foo\\\r\ntolvane.peekStyle=X\r\n",
        "[General]\na=foo\\\n\rtolvane.peekStyle=X\n",
        "[General]\ntolvane.peekStyle=X\\\n  Y\n",
        "[General]\ntolvane.peekStyle=X\\\n\nY=1\n",
        "[General]\ntolvane.peekStyle=X\\",
        "[General]\ntolvane.peekStyle=X \\",
        "[General]\na=foo\\\\\ntolvane.peekStyle=X\n",
        "[General]\na=foo\\\n[Other]\ntolvane.peekStyle=X\n",
        "[Other]\na=foo\\\n[General]\ntolvane.peekStyle=X\n",
        "[General]\na=foo ; c \\\ntolvane.peekStyle=X\n",
        "[General]\n; c \\\ntolvane.peekStyle=X\n",
        "[General]\n# c \\\ntolvane.peekStyle=X\n",
        // Quotes hold line breaks, an unclosed pair to the end of the file.
        "[General]\na=\"foo\ntolvane.peekStyle=X\"\n",
        "[General]\na=\"foo\ntolvane.peekStyle=X\n",
        "[General]\ntolvane.peekStyle=\"X\n  Y\" \n",
        "[General]\na=\\\"foo\ntolvane.peekStyle=X\n",
        "[Oth\"er]\ntolvane.peekStyle=X\n\"]\n",
        "[General]\na\"b=c\"=d\ntolvane.peekStyle=X\n",
        // A carriage return alone ends a line too.
        "[General]\ra=1\rtolvane.peekStyle=X\r",
        "[Other]\rtolvane.peekStyle=X\r",
    };
    int n = 0;
    for (const std::string& file : files) {
        const std::string path = tree.write("hand-" + std::to_string(n++) + ".conf", file);
        // Both sides are optionals, so a key that QSettings does not see as text must be absent
        // here too, not empty.
        EXPECT_EQ(userDefaultsTextValue(file, kKey), qsettingsValue(path)) << file;
    }
}

TEST(UserDefaults, AnEditChangesTheKeysLineAlone)
{
    // Has the same key in another group, which an edit of the [General] one must not touch.
    const std::string tail = "\n[Window]\n; kept\ngeometry=@ByteArray(abc)\ntolvane.peekStyle=other group\n";
    // Each case is the text before, the value to set (none removes the key) and the text after.
    // Lines ahead of the first section count as [General], so "other=1" gets the key below it
    // without a new header, while a text that starts with [Window] gets a whole [General] section
    // in front. Of repeated lines the last one's place is kept: A goes, and C stands where B was.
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

TEST(UserDefaults, APickLeavesEveryOtherKeyAsQSettingsReadsIt)
{
    TestTree tree;
    // Texts where changing lines naively would alter a neighbour: continued lines, open quotes,
    // repeated keys, lone carriage returns and a missing final line break.
    const std::string files[] = {
        "\xEF\xBB\xBF[Other]\ntolvane.peekStyle=Other's\n",
        "\xEF\xBB\xBF[General]\ntolvane.peekStyle=Old\n[Other]\ntolvane.peekStyle=Other's\n",
        "\xEF\xBB\xBFk=1\n",
        "[General]\na=foo\\\ntolvane.peekStyle=X\nb=2\n",
        "[General]\na=foo\\\r\ntolvane.peekStyle=X\r\n",
        "[General]\ntolvane.peekStyle=Old\\\n  b=2\nc=3\n",
        "[General]\na=foo\\",
        "[General]\na=foo\\\n[Other]\ntolvane.peekStyle=X\n",
        "[General]\na=\"foo\ntolvane.peekStyle=X\"\nb=2\n",
        "[General]\na=\"foo\ntolvane.peekStyle=X\nb=2\n",
        "[General]\ntolvane.peekStyle=\"Old\nb=2\n",
        "[Other]\nx=1\n[General]\na=\"open\n[Third]\ny=2\n",
        "[General]\ntolvane.peekStyle=A\na=1\\\ntolvane.peekStyle=B\ntolvane.peekStyle=C ; note\nd=4",
        "[General]\ra=1\rtolvane.peekStyle=X\r[Other]\rb=2\r",
        "[General]\n# c \\\ntolvane.peekStyle=X\n",
        "a=1;c\\\n[Other]\nb=2\n",
    };
    int n = 0;
    for (const std::string& file : files) {
        // Every text is edited twice from the same start, once to set the key and once to remove
        // it.
        for (const std::optional<std::string>& value :
             {std::optional<std::string>("New"), std::optional<std::string>()}) {
            // Each read from a file of its own: QSettings keeps what it read of a file.
            const std::string before = tree.write("before-" + std::to_string(n) + ".conf", file);
            std::map<std::string, std::string> expected = qsettingsAll(before);
            // Erases the [General] key only; an entry such as "Other/tolvane.peekStyle" stays and
            // must survive the edit.
            expected.erase(kKey);
            if (value)
                expected[kKey] = "QString: " + *value;
            const std::string text = userDefaultsTextWith(file, kKey, value);
            // The counter moves on only here, so the before and after files of one edit share a
            // number.
            const std::string after = tree.write("after-" + std::to_string(n++) + ".conf", text);
            EXPECT_EQ(qsettingsAll(after), expected) << file << "\n->\n" << text;
            EXPECT_EQ(userDefaultsTextValue(text, kKey), value) << text;
        }
    }

    // The key's own line changes alone; a byte-order mark goes, as QSettings drops it.
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF[Other]\ntolvane.peekStyle=X\n",
         "[General]\ntolvane.peekStyle=New\n\n[Other]\ntolvane.peekStyle=X\n"},
        {"[General]\na=foo\\\ntolvane.peekStyle=X\n",
         "[General]\na=foo\\\ntolvane.peekStyle=X\ntolvane.peekStyle=New\n"},
        {"[General]\ntolvane.peekStyle=Old\\\n  more\nb=2\n", "[General]\ntolvane.peekStyle=New\nb=2\n"},
        {"[General]\r\na=1\r\n[Other]\r\n", "[General]\r\na=1\r\ntolvane.peekStyle=New\r\n[Other]\r\n"},
        {"[General]\na=\"open\n", "[General]\ntolvane.peekStyle=New\n\n[General]\na=\"open\n"},
    };
    // In the last case the open quote takes in everything to the end of the file, so a line added
    // after it would become part of a's value. The key therefore goes into a second [General]
    // section in front.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(userDefaultsTextWith(text, kKey, "New"), expected) << text;
    // Removing a key that is not there returns the text byte for byte, byte-order mark included.
    EXPECT_EQ(userDefaultsTextWith("\xEF\xBB\xBF[Other]\nk=1\n", kKey, std::nullopt),
              "\xEF\xBB\xBF[Other]\nk=1\n");
}

TEST(UserDefaults, TheLockExcludesAQSettingsWriterAndLeavesNothingToWaitFor)
{
    TestTree tree;
    const std::string path = userDefaultsPath();
    const std::string lock = FileLock::lockPath(path);
    tree.write(".config/tolvane/tolvane.conf", "[General]\ntolvane.peekStyle=Old\n");

    // While the lock is held, a QSettings writer waits for it.
    WaitableValue<bool> written;
    // Declared outside the block because the writer can finish only after the lock is released;
    // joining it inside would wait for a lock this thread holds.
    std::thread writer;
    {
        const FileLock held(path, kUserDefaultsLock);
        // Checked before the thread starts: a failed ASSERT leaves the function, and destroying a
        // std::thread that is still joinable ends the program.
        ASSERT_TRUE(held.held());
        writer = qsettingsWriteStart(path, written);
        // Passes by running out, so this step takes the full second whenever the lock works.
        EXPECT_FALSE(written.waitFor(kDone, std::chrono::seconds(1)));
        EXPECT_EQ(tree.read(".config/tolvane/tolvane.conf"), "[General]\ntolvane.peekStyle=Old\n");
    }
    // The end of the block has released the lock, so the waiting write can now go through.
    EXPECT_TRUE(written.waitFor(kDone));
    writer.join();
    EXPECT_EQ(qsettingsValue(path, "written"), "by QSettings");

    // After an edit, and after one that found the empty lock file the flock form leaves,
    // QSettings finds no lock: it would wait 30 seconds for one, far beyond these bounds.
    for (const bool leftover : {false, true}) {
        if (leftover)
            tree.write(".config/tolvane/tolvane.conf.lock", "");
        WaitableValue<bool> edited;
        // Runs on a thread of its own so that the wait below can put a limit on the edit's time.
        std::thread editor([&] {
            const FileResult result = configEditFile(
                path,
                [](const std::optional<std::string>& text) {
                    // A file that does not exist is edited as empty text.
                    return userDefaultsTextWith(text.value_or(""), kKey, "New");
                },
                true, kUserDefaultsLock);
            // EXPECT rather than ASSERT, which would return from the lambda before `edited` is set
            // and make the wait fail as well.
            EXPECT_TRUE(result) << result.error;
            edited.set(true);
        });
        EXPECT_TRUE(edited.waitFor(kDone)) << leftover;
        editor.join();
        EXPECT_FALSE(fileExists(lock)) << leftover;
        WaitableValue<bool> done;
        std::thread later = qsettingsWriteStart(path, done);
        EXPECT_TRUE(done.waitFor(kDone)) << leftover;
        later.join();
        // The later writer stored its own key in the same file, and the edited value must have
        // outlived that.
        EXPECT_EQ(qsettingsValue(path), "New");
    }
}

TEST(UserDefaults, TheLockWaitsForAnOlderWriterHoldingTheEmptyLockFile)
{
    TestTree tree;
    const std::string path = userDefaultsPath();
    const std::string lock = tree.write(".config/tolvane/tolvane.conf.lock", "");
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An flock belongs to the open file description, so it also shuts out another descriptor
    // opened in this same process; that lets one thread stand in for a separate program.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    WaitableValue<bool> held;
    std::thread taker([&] {
        const FileLock taken(path, kUserDefaultsLock);
        EXPECT_TRUE(taken.held());
        // Set while `taken` is still alive, so a true value means the lock was obtained, not that
        // it has been released.
        held.set(true);
    });
    EXPECT_FALSE(held.waitFor(kDone, std::chrono::seconds(1)));
    ::close(fd);
    // Closing the only descriptor dropped the flock, which lets the taker go on.
    EXPECT_TRUE(held.waitFor(kDone));
    // Must come before the last check: the lock is released when the lambda ends, after `held` is
    // set, so without the join the lock file could still be there.
    taker.join();
    EXPECT_FALSE(fileExists(lock));
}
