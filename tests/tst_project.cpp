// The facts of a project folder: one table of real-looking folders, made by
// the test (a git repository through libgit2, build files, package files,
// metainfo, licences, a readme), broken files among them; and a folder too
// big to walk or read, which must still answer at once.

#include "FileTools.h"
#include "ProjectFolder.h"
#include "core/project/ProjectFacts.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// What a person reads in the dialog: each fact with its source, then the
// problems, then the readme offered.
QStringList shown(const ProjectFacts &found, const QString &folder)
{
    static const char *const fields[] = {"name",   "version", "description", "web site",
                                         "author", "e-mail",  "licence",     "licence text"};
    QStringList lines;
    for (const ProjectFact &fact : found.facts)
        lines.append(QStringLiteral("%1 = %2 (%3)").arg(fields[int(fact.field)], fact.value, fact.source));
    lines += found.problems;
    if (!found.readmePath.isEmpty())
        lines.append("readme " + QDir(folder).relativeFilePath(found.readmePath));
    return lines;
}

}  // namespace

class TestProject : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        git_libgit2_init();
        // The user's own settings: another name, which the repository's wins over.
        QVERIFY(writeFile(home.filePath(".gitconfig"), "[user]\n\tname = Someone Else\n\temail = else@example.org\n"));
        QVERIFY(check(git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_GLOBAL, QFile::encodeName(home.path()).constData())));
    }
    void cleanupTestCase() { git_libgit2_shutdown(); }

    void facts_data();
    void facts();
    void largeFolder();

private:
    QTemporaryDir home;
};

void TestProject::facts_data()
{
    QTest::addColumn<QString>("origin");  // empty: no repository
    QTest::addColumn<QStringList>("files");  // name, then content, in turn; "/" content: a folder
    QTest::addColumn<QStringList>("expected");

    const QString mitText = QString::fromLatin1(mit).replace("\n", "\r\n").trimmed();
    QTest::newRow("git, CMake, MIT")
        << "git@github.com:ann/tidyclip.git"
        << QStringList{"CMakeLists.txt",
                       "cmake_minimum_required(VERSION 3.21) # project(wrong)\n"
                       "#[[ project(wrong VERSION 0.1) ]]\n"
                       "project(tidyclip\n  VERSION 1.4.3 # the next one\n"
                       "  DESCRIPTION \"Keeps the \\\"clipboard\\\" tidy\"\n"
                       "  HOMEPAGE_URL [=[https://tidyclip.example]=] LANGUAGES CXX)\n"
                       "project(other VERSION 9)\n",
                       "LICENSE", mit}
        << QStringList{"name = tidyclip (CMakeLists.txt)",
                       "version = 1.4.2 (git)",
                       "version = 1.4.3 (CMakeLists.txt)",
                       "description = Keeps the \"clipboard\" tidy (CMakeLists.txt)",
                       "web site = https://github.com/ann/tidyclip (git)",
                       "web site = https://tidyclip.example (CMakeLists.txt)",
                       "author = Ann Example (git)",
                       "e-mail = ann@example.org (git)",
                       "licence = MIT (LICENSE)",
                       "licence text = " + mitText + " (LICENSE)"};

    // Remotes reached over ssh or with a password give their web page alone;
    // the common licences by their own words.
    const QStringList gitFacts{"version = 1.4.2 (git)", "web site = https://gitlab.example.org/ann/tidyclip (git)",
                               "author = Ann Example (git)", "e-mail = ann@example.org (git)"};
    const QString apache = "Apache License\n   Version 2.0, January 2004", isc = "Permission to use, copy, modify, "
        "and/or distribute this software for any purpose with or without fee is hereby granted, provided that the "
        "above copyright notice and this permission notice appear in all copies.";
    const QString unlicense = "This is free and unencumbered software released into the public domain.";
    QTest::newRow("ssh remote") << "ssh://git@gitlab.example.org:2222/ann/tidyclip.git/"
                                << QStringList{"LICENSE.txt", apache, "LICENCE", isc, "COPYING.md", unlicense}
                                << gitFacts + QStringList{"licence = Apache-2.0 (LICENSE.txt)", "licence = ISC (LICENCE)",
                                                          "licence = Unlicense (COPYING.md)",
                                                          "licence text = Apache License\r\n   Version 2.0, January 2004 (LICENSE.txt)",
                                                          "licence text = " + isc + " (LICENCE)",
                                                          "licence text = " + unlicense + " (COPYING.md)"};
    const QString gpl2 = "GNU GENERAL PUBLIC LICENSE Version 2, June 1991", mpl = "Mozilla Public License Version 2.0",
                  lgpl3 = "GNU LESSER GENERAL PUBLIC LICENSE Version 3, 29 June 2007",
                  bsd3 = "Redistribution and use in source and binary forms, with or without modification, are "
                         "permitted. Neither the name of the copyright holder nor the names of its contributors may be "
                         "used to endorse or promote products derived from this software.";
    QTest::newRow("https remote with a password")
        << "https://ann:secret@gitlab.example.org/ann/tidyclip"
        << QStringList{"LICENSE", gpl2, "LICENSE.txt", mpl, "LICENCE", bsd3, "COPYING.md", lgpl3}
        << gitFacts + QStringList{"licence = GPL-2.0 (LICENSE)", "licence = MPL-2.0 (LICENSE.txt)",
                                  "licence = BSD-3-Clause (LICENCE)", "licence = LGPL-3.0 (COPYING.md)",
                                  "licence text = " + gpl2 + " (LICENSE)", "licence text = " + mpl + " (LICENSE.txt)",
                                  "licence text = " + bsd3 + " (LICENCE)", "licence text = " + lgpl3 + " (COPYING.md)"};

    QTest::newRow("Meson, Debian, Cargo, pyproject")
        << QString()
        << QStringList{"meson.build",
                       "# project('wrong')\nproject('tidyclip', 'c',\n  version : '1.4.2', # released\n"
                       "  license : ['MIT', 'Apache-2.0'], default_options : ['warning_level=3'])\n",
                       "debian/changelog",
                       "tidyclip (1:1.4.2+ds-2) unstable; urgency=medium\n\n  * New upstream release.\n\n"
                       " -- Ann Example <ann@example.org>  Mon, 02 Mar 2026 10:00:00 +0100\n\n"
                       "tidyclip (1.3.0-1) unstable; urgency=low\n\n -- Old Hand <old@example.org>  Sun, 01 Feb 2026 10:00:00 +0100\n",
                       "Cargo.toml",
                       "[package]\nname = \"tidyclip\"\nversion.workspace = true\n"
                       "authors = [\"Ann Example <ann@example.org>\", \"Bob\"]\n"
                       "description = \"\"\"\nKeeps the clipboard tidy.\nAlways.\"\"\"\n"
                       "license = \"MIT OR Apache-2.0\"\nrepository = \"https://github.com/ann/tidyclip\"\n"
                       "[dependencies]\nname = \"not this\"\n",
                       "pyproject.toml",
                       "[build-system]\nrequires = [\"hatchling\"]\n\n[project]\nname = \"tidyclip\"\nversion = \"1.4.2\"\n"
                       "authors = [{ name = \"Ann Example\", email = \"ann@example.org\" }]\n"
                       "license = { text = \"BSD-3-Clause\" }\n[project.urls]\nHome-page = \"https://tidyclip.example\"\n"}
        << QStringList{"name = tidyclip (meson.build)",
                       "name = tidyclip (Cargo.toml)",
                       "name = tidyclip (pyproject.toml)",
                       "name = tidyclip (debian/changelog)",
                       "version = 1.4.2 (meson.build)",
                       "version = 1.4.2 (pyproject.toml)",
                       "version = 1.4.2 (debian/changelog)",
                       "description = Keeps the clipboard tidy.\r\nAlways. (Cargo.toml)",
                       "web site = https://github.com/ann/tidyclip (Cargo.toml)",
                       "web site = https://tidyclip.example (pyproject.toml)",
                       "author = Ann Example (Cargo.toml)",
                       "author = Ann Example (pyproject.toml)",
                       "author = Ann Example (debian/changelog)",
                       "e-mail = ann@example.org (Cargo.toml)",
                       "e-mail = ann@example.org (pyproject.toml)",
                       "e-mail = ann@example.org (debian/changelog)",
                       "licence = MIT AND Apache-2.0 (meson.build)",
                       "licence = MIT OR Apache-2.0 (Cargo.toml)",
                       "licence = BSD-3-Clause (pyproject.toml)"};

    QTest::newRow("package.json, metainfo, licences")
        << QString()
        << QStringList{"package.json",
                       "{\n  \"name\": \"tidyclip\",\n  \"version\": \"1.4.2\",\n  \"homepage\": \"https://tidyclip.example\",\n"
                       "  \"author\": \"Ann Example <ann@example.org> (https://ann.example)\",\n  \"license\": \"ISC\"\n}\n",
                       "data/org.example.Tidyclip.metainfo.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<component type=\"desktop-application\">\n"
                       "  <metadata_license>CC0-1.0</metadata_license>\n  <project_license>GPL-3.0-or-later</project_license>\n"
                       "  <name>Tidyclip</name>\n  <name xml:lang=\"de\">Ordnungsclip</name>\n"
                       "  <summary>Keeps the clipboard tidy</summary>\n  <description>\n"
                       "    <p>Tidyclip keeps   the <em>clipboard</em>\n    tidy.</p>\n    <p xml:lang=\"de\">Nicht dies.</p>\n"
                       "    <ul><li>Trims spaces</li><li>Drops doubles</li></ul>\n  </description>\n"
                       "  <url type=\"bugtracker\">https://github.com/ann/tidyclip/issues</url>\n"
                       "  <url type=\"homepage\">https://tidyclip.example</url>\n"
                       "  <developer id=\"example.org\"><name>Ann Example</name></developer>\n</component>\n",
                       "LICENSE.md",
                       "# BSD 2-Clause License\n\nRedistribution and use in source and binary forms, with or without\n"
                       "modification, are permitted provided that the following conditions are met:",
                       "COPYING",
                       "                    GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007\n\n"
                       "use the GNU Lesser General Public License instead of this License.",
                       "COPYING.txt", "        GNU LESSER GENERAL PUBLIC LICENSE\n            Version 2.1, February 1999"}
        << QStringList{"name = tidyclip (package.json)",
                       "name = Tidyclip (data/org.example.Tidyclip.metainfo.xml)",
                       "version = 1.4.2 (package.json)",
                       "description = Keeps the clipboard tidy (data/org.example.Tidyclip.metainfo.xml)",
                       "description = Tidyclip keeps the clipboard tidy.\r\n\r\n- Trims spaces\r\n- Drops doubles "
                       "(data/org.example.Tidyclip.metainfo.xml)",
                       "web site = https://tidyclip.example (package.json)",
                       "web site = https://tidyclip.example (data/org.example.Tidyclip.metainfo.xml)",
                       "author = Ann Example (package.json)",
                       "author = Ann Example (data/org.example.Tidyclip.metainfo.xml)",
                       "e-mail = ann@example.org (package.json)",
                       "licence = ISC (package.json)",
                       "licence = GPL-3.0-or-later (data/org.example.Tidyclip.metainfo.xml)",
                       "licence = BSD-2-Clause (LICENSE.md)",
                       "licence = GPL-3.0 (COPYING)",
                       "licence = LGPL-2.1 (COPYING.txt)",
                       "licence text = # BSD 2-Clause License\r\n\r\nRedistribution and use in source and binary forms, with or "
                       "without\r\nmodification, are permitted provided that the following conditions are met: (LICENSE.md)",
                       "licence text = GNU GENERAL PUBLIC LICENSE\r\n                       Version 3, 29 June 2007\r\n\r\n"
                       "use the GNU Lesser General Public License instead of this License. (COPYING)",
                       "licence text = GNU LESSER GENERAL PUBLIC LICENSE\r\n            Version 2.1, February 1999 (COPYING.txt)"};

    // A broken file says where, and gives nothing; a readme Velmora wrote is
    // offered, one written by hand is not.
    QTest::newRow("broken files, readmes")
        << QString()
        << QStringList{".git/HEAD", "ref: refs/heads/main\n", ".git/objects", "/", ".git/refs", "/",
                       ".git/config", "[core]\n\tbare = false\n[user\n",
                       "CMakeLists.txt", "cmake_minimum_required(VERSION 3.21)\nproject(tidyclip VERSION 1.4.2\n",
                       "meson.build", "project('tidyclip, 'c')\n",
                       "Cargo.toml", "[package]\nname = \"tidyclip\"\nversion =\n",
                       "pyproject.toml", "[project]\nname = \"tidyclip\"\n[project]\n",
                       "package.json", "{\n  \"name\": \"tidyclip\",\n  \"version\": \"1.4.2\"\n  \"license\": \"MIT\"\n}\n",
                       "debian/changelog", "tidyclip 1.4.2 unstable\n",
                       "data/org.example.Tidyclip.appdata.xml", "<component>\n  <name>Tidyclip</summary>\n</component>\n",
                       "LICENSE", "/",
                       "README.txt", "Tidyclip\r\n========\r\n\r\nKeeps the clipboard tidy.\r\n",
                       "README.md", QString::fromLatin1(dataFile("readme_full.md"))}
        << QStringList{"git: failed to parse config file: missing ']' in section header (in .git/config:3)",
                       "CMakeLists.txt: line 2: project( is not closed",
                       "meson.build: line 1: a string that is not closed",
                       "Cargo.toml: line 3: expected value, saw the end of the line",
                       "pyproject.toml: line 3: cannot redefine existing table 'project'",
                       "package.json: line 4: unterminated object",
                       "debian/changelog: line 1: expected \"package (version) distribution; urgency=...\"",
                       "data/org.example.Tidyclip.appdata.xml: line 2: opening and ending tag mismatch",
                       "LICENSE: not a regular file, not read",
                       "readme README.md"};
}

void TestProject::facts()
{
    QFETCH(QString, origin);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);

    const QTemporaryDir folder;
    QVERIFY(origin.isEmpty() || makeRepository(folder.path(), origin));
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        const QString path = folder.filePath(files[i]);
        QVERIFY(QDir().mkpath(files[i + 1] == "/" ? path : QFileInfo(path).path()));
        QVERIFY(files[i + 1] == "/" || writeFile(path, files[i + 1].toUtf8()));
    }
    const ProjectFacts found = readProjectFacts(folder.path());
    QCOMPARE(shown(found, folder.path()), expected);
}

// 100,000 files in the folder and a Cargo.toml of 1 GB (sparse): the folder
// is not walked and the file not read, and the metainfo among those files
// is still found.
void TestProject::largeFolder()
{
    const QTemporaryDir folder;
    for (int i = 0; i < 100000; ++i) {
        const int fd = ::open(QFile::encodeName(folder.filePath(QString::number(i))).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    QVERIFY(writeFile(folder.filePath("z.metainfo.xml"), "<component><name>Tidyclip</name></component>"));
    QVERIFY(writeFile(folder.filePath("Cargo.toml"), "[package]\n"));
    QVERIFY(::truncate(QFile::encodeName(folder.filePath("Cargo.toml")).constData(), qint64(1) << 30) == 0);

    QElapsedTimer clock;
    clock.start();
    const ProjectFacts found = readProjectFacts(folder.path());
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    QCOMPARE(shown(found, folder.path()),
             QStringList({"name = Tidyclip (z.metainfo.xml)", "Cargo.toml: larger than 1 MiB, not read"}));
}

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
