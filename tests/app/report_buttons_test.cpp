// Buttons that a Pad puts into the Report, read back from the saved file.

#include "documents/marker.h"
#include "documents/view/pad_window.h"
#include "elements/xml_text.h"
#include "platform/files.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "support/app_test.h"
#include "ui/views.h"

#include <regex>

namespace tavrik::test {
namespace {

class ReportButtons : public AppTest {
protected:
    void SetUp() override
    {
        start();
        settings().sys3Flags.set(Sys3::NoCommandAssist);
    }

    /// The program of each button in a saved Report, as its cp attribute holds it.
    static std::vector<std::string> savedPrograms(const std::string& rtf)
    {
        std::vector<std::string> programs;
        for (std::size_t mark = 0; (mark = rtf.find(ButtonMarker::markText, mark)) != std::string::npos; ++mark) {
            const std::size_t last = rtf.find(ButtonMarker::lastText, mark);
            const auto marker =
                ButtonMarker::parse(std::string_view(rtf).substr(mark, last + ButtonMarker::lastText.size() - mark));
            if (!marker)
                continue;
            const std::string payload = marker->payload();
            std::smatch cp;
            if (std::regex_search(payload, cp, std::regex(R"x( cp="([^"]*)")x")))
                programs.push_back(xmlUnescape(cp[1].str(), NumericRefs::Decode, CrLf::Kept));
        }
        return programs;
    }
};

// The payload held "d=\{&quot;k&quot;:1\}", and an Execute button a line end that the selection did not.
TEST_F(ReportButtons, AButtonMadeFromASelectionHoldsTheProgramAsItStands)
{
    PadWindow& pad = *views().pads[0];
    shell().showPane(Pane::Pad0);
    const std::vector<std::string> programs = {"d={\"k\":1}", "s = r\"\\{x}\"\nprint(d, s)"};
    for (const std::string& program : programs) {
        for (const std::string_view tool : {"Send Button/Code to Report", "Send Button/Executing-Code to Report"}) {
            pad.setPlainText(QString::fromStdString(program));
            pad.selectAll();
            pressTool(tool);
        }
    }
    const std::string path = homeFolder() + "/buttons.rtf";
    shell().showPane(Pane::Report);
    expectFileDialog(path);
    pickMenu({"FILE", "Save Report As RTF file..."});
    EXPECT_EQ(savedPrograms(readFile(path).value_or("")),
              (std::vector{programs[0], programs[0], programs[1], programs[1]}));
}

} // namespace
} // namespace tavrik::test
