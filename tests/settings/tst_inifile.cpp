// SPDX-License-Identifier: GPL-3.0-or-later
// The ini layer: lookup rules, integer forms, byte-exact writing, write errors.

#include "tests/settings/TestFiles.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// One WriteString call in the write test, with section, key and value passed exactly as given, so
// rows can also try other case, empty names and line breaks.
struct Write {
    QString Section, Key, Value;
};
using Writes = QList<Write>;
// Registering the list type lets QTest carry a whole sequence of writes as one column of
// write_data.
Q_DECLARE_METATYPE(Writes)

class TestIniFile : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves every test function of the class; init deletes the test file, so
    // no row sees what an earlier row left.
    QTemporaryDir m_dir;
    QString File() const { return m_dir.filePath(QStringLiteral("test.ini")); }

private slots:
    // Runs before each test function and each data row; removing the file is what lets the "new
    // file" row of write start with no file at all.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(File());
    }

    void readString_data()
    {
        // "<default>" in the expected column means the lookup fell through to the default that
        // readString passes.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("names without case") << QByteArray("[CONFIG]\nPATH=x\n") << "config" << "Path" << "x";
        QTest::newRow("missing section") << QByteArray("[A]\nk=1\n") << "B" << "k" << "<default>";
        QTest::newRow("missing key") << QByteArray("[A]\nk=1\n") << "A" << "j" << "<default>";
        // A key belongs only to the section whose header comes before it: keys after [B] do not
        // count for A, and a key above every header belongs to no section.
        QTest::newRow("key of the next section") << QByteArray("[A]\n[B]\nk=1\n") << "A" << "k" << "<default>";
        QTest::newRow("key before any section") << QByteArray("k=1\n[A]\n") << "A" << "k" << "<default>";
        // When a name repeats, with case ignored, the first one counts; in "first section counts"
        // the first [A] has no k, so the lookup ends there and never reaches [a].
        QTest::newRow("first key counts") << QByteArray("[A]\nk=1\nK=2\n") << "A" << "k" << "1";
        QTest::newRow("first section counts") << QByteArray("[A]\n[a]\nk=2\n") << "A" << "k" << "<default>";
        // Blanks and tabs are trimmed around the section name, the key and the value, but the
        // blank inside "v w" stays.
        QTest::newRow("blanks around names and value") << QByteArray("  [ A ] \n  k \t=  v w  \n") << "A" << "k" << "v w";
        // A pair of surrounding double quotes is removed after trimming, keeping the blanks
        // inside; a lone opening quote stays part of the value.
        QTest::newRow("quotes removed") << QByteArray("[A]\nk=\" v \"\n") << "A" << "k" << " v ";
        QTest::newRow("unpaired quote kept") << QByteArray("[A]\nk=\"v\n") << "A" << "k" << "\"v";
        QTest::newRow("equals sign in value") << QByteArray("[A]\nk=a=b\n") << "A" << "k" << "a=b";
        QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << "A" << "k" << "";
        QTest::newRow("comment is no key") << QByteArray("[A]\n;k=1\n") << "A" << ";k" << "<default>";
        // LF, CR LF and a lone CR each end a line.
        QTest::newRow("CR LF line ends") << QByteArray("[A]\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("CR line ends") << QByteArray("[A]\rk=v\r") << "A" << "k" << "v";
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v") << "A" << "k" << "v";
        QTest::newRow("UTF-8 names without case") << QByteArray("[Größe]\nSchlüssel=Äpfel\n") << "GRÖßE"
                                                  << "SCHLÜSSEL" << "Äpfel";
    }

    // Each row writes its bytes and reads them back through a fresh TIniFile, so every case is
    // parsed from disk.
    void readString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        WriteBytes(File(), content);
        const TIniFile ini(File());
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
    }

    // All three readers return their defaults, and the final check shows that opening a missing
    // file creates none.
    void missingFileGivesDefaults()
    {
        const TIniFile ini(m_dir.filePath(QStringLiteral("none.ini")));
        QCOMPARE(ini.ReadString("A", "k", "d"), QString("d"));
        QCOMPARE(ini.ReadInteger("A", "k", 7), 7);
        QCOMPARE(ini.ReadBool("A", "k", true), true);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("none.ini"))));
    }

    // Reads stop at 2047 characters: the 2049-character value of 2046 'a' plus "bcd" comes back as
    // 2046 'a' plus 'b', while a value of exactly 2047 characters comes back whole.
    void valueReadIsAtMost2047Characters()
    {
        const QString longValue = QString(2046, u'a') + QStringLiteral("bcd");
        WriteBytes(File(), "[A]\nlong=" + longValue.toUtf8() + "\nexact=" + QByteArray(2047, 'x') + "\n");
        const TIniFile ini(File());
        QCOMPARE(ini.ReadString("A", "long", {}), QString(2046, u'a') + u'b');
        QCOMPARE(ini.ReadString("A", "exact", {}).size(), 2047);
    }

    // Accepted forms: decimal with an optional sign, and hexadecimal after "0x", "0X" or "$";
    // anything else, including trailing text, an inner blank or a decimal point, yields the
    // default.
    void readInteger_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        const int d = -99;  // the default
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("plus sign") << "+5" << 5;
        QTest::newRow("0x") << "0x1F" << 31;
        QTest::newRow("0X") << "0X1f" << 31;
        QTest::newRow("dollar") << "$ff" << 255;
        // Eight hex digits are taken as a 32-bit pattern, so all bits set gives -1 rather than
        // being refused.
        QTest::newRow("dollar all bits") << "$FFFFFFFF" << -1;
        QTest::newRow("0x1 is hexadecimal") << "0x1" << 1;
        QTest::newRow("0x alone") << "0x" << d;
        QTest::newRow("dollar alone") << "$" << d;
        QTest::newRow("bad hex digit") << "0x1G" << d;
        // Nine hex digits exceed 32 bits and are refused.
        QTest::newRow("hex too long") << "$100000000" << d;
        QTest::newRow("word") << "abc" << d;
        QTest::newRow("yes") << "yes" << d;
        QTest::newRow("trailing text") << "12abc" << d;
        QTest::newRow("inner blank") << "1 2" << d;
        QTest::newRow("empty") << "" << d;
        QTest::newRow("sign only") << "-" << d;
        QTest::newRow("largest") << "2147483647" << INT_MAX;
        QTest::newRow("smallest") << "-2147483648" << INT_MIN;
        // One past INT_MAX is refused, not wrapped to a negative number.
        QTest::newRow("too large") << "2147483648" << d;
        QTest::newRow("decimal point") << "1.5" << d;
    }

    void readInteger()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        WriteBytes(File(), "[A]\nk=" + value.toUtf8() + "\n");
        const TIniFile ini(File());
        QCOMPARE(ini.ReadInteger("A", "k", -99), expected);
    }

    // Any integer that ReadInteger accepts is true unless it is zero; text that is no integer,
    // such as "yes" or "true", gives the default, shown by pairing it with both defaults.
    void readBool_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("2 is true") << "2" << false << true;
        QTest::newRow("-1 is true") << "-1" << false << true;
        QTest::newRow("0x1 is true") << "0x1" << false << true;
        QTest::newRow("$0 is false") << "$0" << true << false;
        QTest::newRow("yes gives default true") << "yes" << true << true;
        QTest::newRow("yes gives default false") << "yes" << false << false;
        QTest::newRow("true gives default false") << "true" << false << false;
    }

    void readBool()
    {
        QFETCH(QString, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        WriteBytes(File(), "[A]\nk=" + value.toUtf8() + "\n");
        const TIniFile ini(File());
        QCOMPARE(ini.ReadBool("A", "k", defaultValue), expected);
    }

    // before holds the file's bytes (a null array means no file), writes are applied in order, and
    // after holds the bytes expected once UpdateFile has run.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QByteArray>("after");

        // The fixture holds a comment, a key padded with blanks, a key whose value contains '=', a
        // line without '=' and a blank line, all of which every write must leave untouched.
        const QByteArray crlf = "; settings\r\n"
                                "[Config]\r\n"
                                "  path = old \r\n"
                                "Foreign=keep=me\r\n"
                                "odd line\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "x=1\r\n";
        // Replacing keeps the key as written, with its leading blanks and its line's CR LF, and
        // puts the new value right after '='.
        QTest::newRow("replace value in place")
            << crlf << Writes{{"config", "PATH", "new"}}
            << QByteArray("; settings\r\n[Config]\r\n  path =new\r\nForeign=keep=me\r\nodd line\r\n\r\n[Other]\r\nx=1\r\n");
        // A new key goes after the section's last non-blank line, before the blank line that
        // separates it from [Other], and takes the file's CR LF ending.
        QTest::newRow("append after the section's last line")
            << crlf << Writes{{"Config", "MinLines", "4"}}
            << QByteArray("; settings\r\n[Config]\r\n  path = old \r\nForeign=keep=me\r\nodd line\r\nMinLines=4\r\n\r\n"
                          "[Other]\r\nx=1\r\n");
        // A section missing from the file is appended at the end; the second write joins the
        // section that the first one created.
        QTest::newRow("new section at the end")
            << crlf << Writes{{"Layout", "a", "1"}, {"Layout", "b", "2"}}
            << crlf + "[Layout]\r\na=1\r\nb=2\r\n";
        // Writing the value already there, under a key that differs only in case, leaves Modified
        // false and the bytes unchanged.
        QTest::newRow("unchanged value")
            << crlf << Writes{{"Other", "X", "1"}} << crlf;
        // The missing line end of the last line is supplied before the new key, and new lines use
        // LF like the rest of this file.
        QTest::newRow("last line without line end")
            << QByteArray("[A]\nk=1") << Writes{{"A", "j", "2"}} << QByteArray("[A]\nk=1\nj=2\n");
        // A new file gets LF line ends and its sections in the order of their first write; the
        // later key of A is grouped under [A], not after [B].
        QTest::newRow("new file")
            << QByteArray() << Writes{{"A", "k", "v"}, {"B", "k", "w"}, {"A", "j", "u"}}
            << QByteArray("[A]\nk=v\nj=u\n[B]\nk=w\n");
        // CR and LF inside a value each become a blank, so the value stays on one line: "\r\n"
        // turns into two blanks.
        QTest::newRow("UTF-8 and line breaks in a value")
            << QByteArray("[A]\n") << Writes{{"A", "k", "Größe\r\nzwei"}} << QByteArray("[A]\nk=Größe  zwei\n");
        QTest::newRow("byte order mark kept")
            << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << Writes{{"A", "k", "2"}}
            << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
        // Found by fuzz/fuzz_ini: the new line's CR and the blank line's LF made one line end.
        QTest::newRow("CR line ends, blank LF line after the new key")
            << QByteArray("x\r[A]\nk=1\n\n[B]\n") << Writes{{"A", "j", "2"}}
            << QByteArray("x\r[A]\nk=1\nj=2\r\n\n[B]\n");
        // The line "[" is taken as the header of the empty-named section; the "=" line added after
        // it gets a full CR LF, so the following lone LF stays a blank line of its own.
        QTest::newRow("CR line ends, blank LF line after a section without keys")
            << QByteArray("\r[\n\n") << Writes{{"", "", ""}} << QByteArray("\r[\n=\r\n\n");
        // A comment line that looks like "k=1" is no key, so the write appends a new k line
        // instead of changing the comment.
        QTest::newRow("comment with the key's name untouched")
            << QByteArray("[A]\n;k=1\n") << Writes{{"A", "k", "2"}} << QByteArray("[A]\n;k=1\nk=2\n");
    }

    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(Writes, writes);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            WriteBytes(File(), before);
        TIniFile ini(File());
        for (const Write& w : writes)
            ini.WriteString(w.Section, w.Key, w.Value);
        // Modified is checked before UpdateFile: it must be true exactly when the file's bytes are
        // going to change.
        QCOMPARE(ini.Modified(), before != after);
        ini.UpdateFile();
        // ReadBytes returns "<missing>" when no file exists, so a row that should create a file
        // fails visibly if none was written.
        QCOMPARE(ReadBytes(File()), after);
    }

    // Integers are written in decimal, booleans as 1 and 0, and UTF-8 text byte for byte; a fresh
    // TIniFile then reads them back with other case in the names.
    void writesAreReadBack()
    {
        {
            TIniFile ini(File());
            ini.WriteString("Config", "Path", "/home/jürgen/src/");
            ini.WriteInteger("Config", "MinLines", -12);
            ini.WriteBool("Config", "Indexed", true);
            ini.WriteBool("Config", "Recurse", false);
            // This opening sees its own writes before they reach the file.
            QCOMPARE(ini.ReadInteger("Config", "minlines", 0), -12);
            ini.UpdateFile();
        }
        QCOMPARE(ReadBytes(File()),
                 QByteArray("[Config]\nPath=/home/jürgen/src/\nMinLines=-12\nIndexed=1\nRecurse=0\n"));
        const TIniFile ini(File());
        QCOMPARE(ini.ReadString("config", "path", {}), QString("/home/jürgen/src/"));
        QCOMPARE(ini.ReadBool("Config", "Indexed", false), true);
        QCOMPARE(ini.ReadBool("Config", "Recurse", true), false);
    }

    // There is no UpdateFile call here: the bytes show that destroying a TIniFile with pending
    // writes saves them.
    void destructorWritesPendingChanges()
    {
        {
            TIniFile ini(File());
            ini.WriteInteger("A", "k", 5);
        }
        QCOMPARE(ReadBytes(File()), QByteArray("[A]\nk=5\n"));
    }

    // Four ways for UpdateFile to fail; each row puts the file, or the name used for it, into one
    // of them.
    void unwritableFile_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("folder missing") << "folder missing";
        QTest::newRow("name is a folder") << "name is a folder";
        QTest::newRow("read-only file") << "read-only file";
        QTest::newRow("disk full") << "disk full";
    }

    // A failed write names the file and leaves what was there untouched.
    void unwritableFile()
    {
        QFETCH(QString, situation);
        // The old content is written first so the end of the test can show that a failed write
        // left it unchanged.
        const QByteArray old = "; keep\n[A]\nk=1\n";
        QString fileName = File();
        WriteBytes(fileName, old);
#ifdef Q_OS_UNIX
        rlimit savedLimit{};
#endif
        if (situation == "folder missing") {
            // test.ini is a plain file, so no path below it can be created.
            fileName = m_dir.filePath(QStringLiteral("test.ini/settings.ini"));
        } else if (situation == "name is a folder") {
            // The name exists as a folder, so it cannot be opened as a file.
            fileName = m_dir.filePath(QStringLiteral("folder.ini"));
            QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.ini")));
        } else if (situation == "read-only file") {
            // No write bit at all: refused even for root.
            QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner));
        } else {
#ifdef Q_OS_UNIX
            // A file-size limit makes every write past 64 bytes fail, even for root.
            std::signal(SIGXFSZ, SIG_IGN);
            // The current limit is saved so it can be put back once the write has failed.
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &savedLimit), 0);
            rlimit small = savedLimit;
            small.rlim_cur = 64;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
#else
            QSKIP("needs a file-size limit");
#endif
        }

        // Stays empty unless UpdateFile throws, so the message check below also fails when no
        // error is raised.
        QString message;
        {
            TIniFile ini(fileName);
            // A 200-character value pushes the file well past the 64-byte limit of the "disk full"
            // row.
            ini.WriteString("A", "k", QString(200, u'v'));
            try {
                ini.UpdateFile();
            } catch (const TIniError& error) {
                message = QString::fromStdString(error.what());
                QCOMPARE(error.FileName(), fileName);
            }
            // After the failure the TIniFile is destroyed with its write still pending, and the
            // file must still hold the old bytes afterwards.
            QVERIFY(ini.Modified());  // the write is still pending, not lost
        }
#ifdef Q_OS_UNIX
        // Restoring the limit before the file checks lets ReadBytes and later tests run without
        // it.
        if (situation == "disk full")
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &savedLimit), 0);
#endif
        // Gives the write bit back so later rows and the temporary folder's removal can handle the
        // file; for the other rows it changes nothing.
        QFile::setPermissions(File(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(message, QStringLiteral("Unable to write to ") + fileName);
        QCOMPARE(ReadBytes(File()), old);
        // No temporary file is left behind either.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});
    }

    // A settings file reached through a link stays that file: a symbolic link keeps
    // pointing at it, and a second hard link keeps sharing it, so every name reads the
    // new content. (The write in place that keeps hard links also saves a file in a
    // folder the user may not write, which root cannot be made to meet.)
    void linkedFileIsWrittenWhereItIs_data()
    {
        // true makes the test file name a symbolic link to the target; false makes it a second
        // hard link through link(2).
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("second hard link") << false;
    }
    void linkedFileIsWrittenWhereItIs()
    {
        QFETCH(bool, symbolic);
        // The target has a folder of its own, so the listing of that folder at the end can show
        // that no temporary file was left beside it.
        const QString target = m_dir.filePath(QStringLiteral("shared/real.ini"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("shared")));
        WriteBytes(target, "; shared settings\n[A]\nk=1\n");
        // Both link calls fail if the new name already exists.
        QFile::remove(File());
        if (symbolic)
            QVERIFY(QFile::link(target, File()));
        else
            QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(File()).constData()), 0);

        {
            TIniFile ini(File());
            ini.WriteInteger("A", "k", 2);
            ini.UpdateFile();
        }

        const QByteArray expected = "; shared settings\n[A]\nk=2\n";
        QCOMPARE(ReadBytes(target), expected);
        QCOMPARE(ReadBytes(File()), expected);
        const QFileInfo name(File());
        QCOMPARE(name.isSymLink(), symbolic);
        struct stat byName {}, byTarget {};
        QCOMPARE(::stat(QFile::encodeName(File()).constData(), &byName), 0);
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &byTarget), 0);
        // Equal inode numbers show the write went into the existing file rather than replacing one
        // of its names with a new file.
        QCOMPARE(byName.st_ino, byTarget.st_ino);
        // A link count of 2 shows the hard link survived the write; a symbolic link adds no count,
        // so the target keeps 1.
        QCOMPARE(byTarget.st_nlink, nlink_t(symbolic ? 1 : 2));
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"real.ini"});
        // Removing the link keeps later tests, which write the test file directly, from writing
        // through it into shared/real.ini.
        QFile::remove(File());
    }
};

// The ini tests create no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
