// Sources in the encodings that their coding lines name: shown as Python reads them, saved back as they were.

#include "documents/view/pad_window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "support/app_test.h"
#include "ui/views.h"

namespace tavrik::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// Writes, with Python's own codecs, a source in each code page that Python has a name for, and the text that Python
/// reads from it. Transforms, Unicode forms, EBCDIC (whose coding line Python can't read) and the right-to-left and
/// Thai pages are left out.
constexpr std::string_view fixtureScript = R"(
import codecs, encodings.aliases, os
folder = os.path.join(ROOT, 'codecs')
os.makedirs(folder, exist_ok=True)
left_out = {'base64_codec', 'bz2_codec', 'hex_codec', 'quopri_codec', 'rot_13', 'uu_codec', 'zlib_codec', 'mbcs',
            'utf_7', 'utf_8', 'utf_16', 'utf_16_be', 'utf_16_le', 'utf_32', 'utf_32_be', 'utf_32_le',
            'cp037', 'cp273', 'cp500', 'cp1026', 'cp1140', 'cp424', 'cp856', 'cp862', 'cp1255', 'iso8859_8',
            'cp720', 'cp864', 'cp1006', 'cp1256', 'iso8859_6', 'mac_arabic', 'mac_farsi', 'cp874', 'iso8859_11',
            'tis_620', 'ascii'}
sample = ('Grüße café naïve ÆØÅæøå ßçñ őű ąęł šž ğış ÿ € Ελληνικά αβγ Привет Україна їє Қазақ ң '
          '日本語 テキスト ｶﾀｶﾅ 中文 简体 繁體 한국어 ©±µ ')
def holds(c, name):
    try:
        return c.encode(name).decode(name) == c
    except UnicodeError:
        return False
names = sorted(set(encodings.aliases.aliases.values()) - left_out)
for name in names:
    kept = ''.join(c for c in sample if holds(c, name))
    source = '# -*- coding: %s -*-\ns = %r\nprint("a\\\\b ~", len(s))\n# end\n' % (name, kept)
    data = source.encode(name)
    with open(os.path.join(folder, name + '.py'), 'wb') as out:
        out.write(data)
    with open(os.path.join(folder, name + '.txt'), 'w', encoding='utf-8', newline='') as out:
        out.write(data.decode(name))
with open(os.path.join(folder, 'names.txt'), 'w') as out:
    out.write(' '.join(names))
)";

class SourceEncodings : public AppTest {
protected:
    void SetUp() override
    {
        start();
        settings().sys3Flags.set(Sys3::NoCommandAssist);
        shell().showPane(Pane::Pad1);
        clearTrace();
    }

    static PadWindow& pad() { return *views().pads[1]; }

    /// Types at the end of the Pad's last line, a comment.
    static void typeAtEnd(std::string_view keys)
    {
        editor(Pane::Pad1).moveCursor(QTextCursor::End);
        editor(Pane::Pad1).moveCursor(QTextCursor::Left);
        type(view(Pane::Pad1), keys);
    }

    /// Saves through the dialog; a question that the save asks takes the answer given.
    void save(const std::string& path, std::string answer = {})
    {
        expectFileDialog(path);
        if (!answer.empty())
            expectButton(std::move(answer));
        pad().command(Cmd::SaveText);
    }

    /// What Python prints when it runs the file.
    static std::string run(const std::string& path)
    {
        const std::string file = pythonLiteral(path);
        return python(fmt::format("exec(compile(open({}, 'rb').read(), {}, 'exec'))", file, file));
    }
};

TEST_F(SourceEncodings, EveryCodePageReadsAsPythonReadsItAndSavesBackByteForByte)
{
    const std::string script =
        writeDataFile("codecs.py", "ROOT = " + pythonLiteral(dataRoot()) + "\n" + std::string(fixtureScript));
    python(fmt::format("exec(open({}, encoding='utf-8').read())", pythonLiteral(script)));
    const std::string folder = joinPath(dataRoot(), "codecs");
    const std::string list = readTextFile(joinPath(folder, "names.txt")).value_or("");
    const std::vector<std::string_view> names = split(list, ' ');
    ASSERT_GE(names.size(), 60u);
    for (const std::string_view name : names) {
        SCOPED_TRACE(name);
        const std::string file = joinPath(folder, std::string(name) + ".py");
        drop({file});
        EXPECT_EQ(text(Pane::Pad1), readFile(joinPath(folder, std::string(name) + ".txt")));
        EXPECT_EQ(settings().padFileName.at(1), file);
        EXPECT_FALSE(editor(Pane::Pad1).textCursor().hasSelection());
        EXPECT_EQ(editor(Pane::Pad1).textCursor().position(), 0);
        const std::string copy = joinPath(dataRoot(), "copy.py");
        save(copy);
        EXPECT_EQ(readFile(copy), readFile(file));
    }
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(SourceEncodings, ATypedCharacterIsSavedInTheFileEncodingOrRefusedByName)
{
    // Latin-1 has no €: the user keeps the file as it was, or lets UTF-8 and its coding line take its place.
    const std::string latin = "# -*- coding: latin-1 -*-\nprint('caf\xE9')\n# end\n";
    const std::string path = writeDataFile("DataSpace/latin.py", latin);
    drop({path});
    EXPECT_EQ(text(Pane::Pad1), "# -*- coding: latin-1 -*-\nprint('café')\n# end\n");
    typeAtEnd(" €");
    ASSERT_THAT(text(Pane::Pad1), HasSubstr("# end €"));
    save(path, "No");
    EXPECT_EQ(readFile(path), latin);
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("€"), HasSubstr("latin-1"), HasSubstr("not saved")));
    EXPECT_TRUE(pad().document()->isModified());

    typeAtEnd("é");
    save(path, "Yes");
    EXPECT_EQ(readFile(path), "# -*- coding: utf-8 -*-\nprint('café')\n# end €é\n");
    EXPECT_EQ(text(Pane::Pad1), "# -*- coding: utf-8 -*-\nprint('café')\n# end €é\n");
    EXPECT_EQ(run(path), "café");

    // Windows-1251 on the second line, after a comment: Cyrillic shows, and a typed letter is written in it.
    const std::string cyrillic = "#!/usr/bin/env python3\n# coding=cp1251\nprint('\xCF\xF0\xE8\xE2\xE5\xF2')\n# end\n";
    const std::string russian = writeDataFile("DataSpace/russian.py", cyrillic);
    clearTrace();
    drop({russian});
    EXPECT_THAT(text(Pane::Pad1), HasSubstr("print('Привет')"));
    typeAtEnd(" Ж");
    save(russian);
    EXPECT_EQ(readFile(russian), replaceAll(cyrillic, "# end\n", "# end \xC6\n"));
    EXPECT_EQ(run(russian), "Привет");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(SourceEncodings, OnlyALineThatPythonReadsNamesTheEncoding)
{
    struct Case {
        std::string bytes;
        std::string shown;
        std::string red; ///< empty when the file reads without a word
    };
    const std::vector<Case> cases = {
        // A coding line after a statement counts for nothing: the bytes are no UTF-8, and the guess is said.
        {"x = 1\n# coding: cp1251\ns = '\xE9'\n", "x = 1\n# coding: cp1251\ns = 'é'\n",
         "Windows-1252, a guess. python3 refuses to run the file as it stands"},
        // The third line is too late.
        {"#\n#\n# coding: cp1251\ns = '\xE9'\n", "#\n#\n# coding: cp1251\ns = 'é'\n", "Windows-1252"},
        {"# vim: set fileencoding=iso-8859-7 :\ns = '\xE1'\n", "# vim: set fileencoding=iso-8859-7 :\ns = 'α'\n", ""},
        {"\xEF\xBB\xBFs = 'ç'\n", "s = 'ç'\n", ""},
        {"# coding: no-such-codec\ns = '\xE9'\n", "# coding: no-such-codec\ns = 'é'\n", "no-such-codec"},
        // A mark of UTF-8 before a line that names another encoding, which python3 refuses.
        {"\xEF\xBB\xBF# coding: latin-1\ns = 'x'\n", "# coding: latin-1\ns = 'x'\n",
         "names the encoding \"latin-1\", but begins with the byte-order mark of UTF-8: python3 refuses to run the "
         "file as it stands. Saved after an edit, it is written in latin-1, without the mark."},
        {"# coding: shift_jis\ns = '\x83\x65\x83\x4C\x83\x58\x83\x67\\\\'\n",
         "# coding: shift_jis\ns = 'テキスト\\\\'\n", ""},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.shown);
        clearTrace();
        const std::string path = writeDataFile("DataSpace/case.py", file.bytes);
        drop({path});
        EXPECT_EQ(text(Pane::Pad1), file.shown);
        if (file.red.empty())
            EXPECT_EQ(traceErrors(), "");
        else
            EXPECT_THAT(traceErrors(), AllOf(HasSubstr(file.red), HasSubstr(path)));
        const std::string copy = joinPath(dataRoot(), "copy.py");
        save(copy);
        EXPECT_EQ(readFile(copy), file.bytes);
    }
}

TEST_F(SourceEncodings, UnicodeFilesAndEveryLineEndComeBackAsTheyWere)
{
    struct Case {
        std::string name;
        std::string form; ///< how Python's own codecs make the file of a text
        std::string text;
        std::string shown;
        std::string red;    ///< empty when the file reads without a word
        std::string edited; ///< the file's text once " é" is typed at the end of its last line
    };
    const std::string wave = "s = 'Grüße €'\nprint(s, len(s))\n# end";
    const std::vector<Case> cases = {
        {"le.py", "codecs.BOM_UTF16_LE + {}.encode('utf-16-le')", wave, wave, "UTF-16", wave + " é"},
        {"be.py", "codecs.BOM_UTF16_BE + {}.encode('utf-16-be')", wave + "\n", wave + "\n", "UTF-16", wave + " é\n"},
        {"le32.py", "codecs.BOM_UTF32_LE + {}.encode('utf-32-le')", wave + "\n", wave + "\n", "UTF-32", wave + " é\n"},
        {"be32.py", "codecs.BOM_UTF32_BE + {}.encode('utf-32-be')", wave, wave, "UTF-32", wave + " é"},
        {"cr.py", "{}.encode()", replaceAll(wave, "\n", "\r") + "\r", wave + "\n", "",
         replaceAll(wave, "\n", "\r") + " é\r"},
        {"mixed.py", "{}.encode()", "s = 1\r\nprint(s)\n# end\r", "s = 1\nprint(s)\n# end\n", "more than one way",
         "s = 1\r\nprint(s)\r\n# end é\r\n"},
        // A vertical tab is no line end to Python: it stays in its line, here a comment, as python3 reads it.
        {"tab.py", "{}.encode()", "s = 1 # \v x\nprint(s)\n# end\n", "s = 1 # \v x\nprint(s)\n# end\n", "",
         "s = 1 # \v x\nprint(s)\n# end é\n"},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.name);
        clearTrace();
        const std::string path = joinPath(dataRoot(), "DataSpace/" + file.name);
        const std::string expected = joinPath(dataRoot(), "expected.py");
        python(fmt::format("import codecs\nopen({}, 'wb').write({})\nopen({}, 'wb').write({})", pythonLiteral(path),
                           fmt::format(fmt::runtime(file.form), pythonLiteral(file.text)), pythonLiteral(expected),
                           fmt::format(fmt::runtime(file.form), pythonLiteral(file.edited))));
        drop({path});
        EXPECT_EQ(text(Pane::Pad1), file.shown);
        if (file.red.empty())
            EXPECT_EQ(traceErrors(), "");
        else
            EXPECT_THAT(traceErrors(), AllOf(HasSubstr(file.red), HasSubstr(path)));
        const std::string copy = joinPath(dataRoot(), "copy.py");
        save(copy);
        EXPECT_EQ(readFile(copy), readFile(path));
        clearTrace();
        pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
        EXPECT_THAT(trace(), HasSubstr(file.shown.starts_with("s = 1") ? "1" : "Grüße € 7"));
        EXPECT_EQ(traceErrors(), "");

        editor(Pane::Pad1).moveCursor(QTextCursor::End);
        if (file.shown.ends_with('\n'))
            editor(Pane::Pad1).moveCursor(QTextCursor::Left);
        type(view(Pane::Pad1), " é");
        save(copy);
        EXPECT_EQ(readFile(copy), readFile(expected));
    }
}

// The menu and Recent Files read a file as a drop does.
TEST_F(SourceEncodings, EveryWayInReadsAFileAlike)
{
    const std::string path = joinPath(dataRoot(), "DataSpace/wide.py");
    python(
        fmt::format("import codecs\nopen({}, 'wb').write(codecs.BOM_UTF16_BE + 'print(\"Ж\")\\r'.encode('utf-16-be'))",
                    pythonLiteral(path)));
    expectFileDialog(path);
    pickMenu({"FILE", "Load PAD from source file..."});
    openRecentFile(path, "Pad 3");
    for (const Pane pane : {Pane::Pad1, Pane::Pad3}) {
        EXPECT_EQ(text(pane), "print(\"Ж\")\n");
        const std::string copy = joinPath(dataRoot(), "copy.py");
        expectFileDialog(copy);
        views().pads[static_cast<int>(pane)]->command(Cmd::SaveText);
        EXPECT_EQ(readFile(copy), readFile(path));
    }
}

TEST_F(SourceEncodings, AnSqlFileAndAPackagedSourceKeepTheirEncodings)
{
    const std::string query = "-- coding: cp1251\nselect '\xCF\xF0\xE8\xE2\xE5\xF2' as word\n";
    const std::string path = writeDataFile("DataSpace/word.sql", query);
    drop({path});
    EXPECT_EQ(text(Pane::Pad1), "-- coding: cp1251\nselect 'Привет' as word\n");
    save(path);
    EXPECT_EQ(readFile(path), query);
    EXPECT_EQ(traceErrors(), "");

    // A query is no source of Python's.
    drop({writeDataFile("DataSpace/marked.sql", "\xEF\xBB\xBF-- coding: latin-1\nselect 1\n")});
    EXPECT_THAT(traceErrors(), AllOf(HasSubstr("begins with the byte-order mark of UTF-8. Saved after an edit"),
                                     Not(HasSubstr("python3"))));
}

} // namespace
} // namespace tavrik::test
