/*
 * Prepares the settings that a frame starts from and reads back what it saved: writeLastRun() has
 * to come before the frame starts, and savedSetting() sees a change only after
 * saveConfiguration().
 */
#pragma once

#include "elements/symbols.h"
#include "frame/frame.h"
#include "frame/settings_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/app_test.h"
#include "ui/tab_strip.h"

#include <fmt/format.h>

namespace tavrik::test {

class FrameTest : public AppTest {
protected:
    /// Leaves the settings that an earlier run would have left: these over the installed ones. The copy is written
    /// last, so that it is the newer and wins.
    static void writeLastRun(std::initializer_list<Symbol> settings)
    {
        std::string text = "<vqzt rl=\"130 0\" id=\"sys1flg\" cp=\"1000000\"/>\n"
                           "<vqzt rl=\"130 0\" id=\"close.state\" cp=\"19\"/>\n";
        for (const auto& [key, value] : settings)
            text += fmt::format("<vqzt rl=\"130 0\" id=\"{}\" cp=\"{}\"/>\n", key, value);
        // value() makes an unreadable seed file fail the test here, instead of letting it run on
        // with no installed settings.
        writeDataFile(settingsFileName, readFile(joinPath(stageFolder(), "seed/vqzt_set.xml")).value());
        writeDataFile(settingsCopyName, text);
    }

    static std::string dataFile(std::string_view name) { return readFile(joinPath(dataRoot(), name)).value_or(""); }

    // Reads the settings file afresh on each call and leaves the copy aside. The first entry with
    // the key counts, and "(missing)" tells an absent key from one saved with an empty value.
    static std::string savedSetting(std::string_view key)
    {
        for (const Symbol& setting : parseSettings(dataFile(settingsFileName)))
            if (setting.key == key)
                return setting.value;
        return "(missing)";
    }

    static std::vector<std::string> captions(const TabStrip* strip)
    {
        std::vector<std::string> all;
        for (int position = 0; position < strip->count(); ++position)
            all.push_back(strip->caption(position));
        return all;
    }

    std::string title() { return window().windowTitle().toStdString(); }
    void saveConfiguration() { pickMenu({"EDIT", "Save Tavrik Configuration"}); }
};

} // namespace tavrik::test
