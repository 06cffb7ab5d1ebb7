#include "elements/bundle.h"

#include "elements/base64.h"
#include "elements/char_class.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <utility>

namespace tavrik {

namespace {

// A bundle is a text of records, each begun by one character; other characters between them are ignored.
//     !lib\"    a folder           ^5           the size of the next file
//     $sbGVo    four bytes of it   *lib\a.txt"  the file's name, which ends it
constexpr char folderRecord = '!';
constexpr char sizeRecord = '^';
constexpr char fileRecord = '*';
/// The place of a word record's character in this text gives the word's top two bits; five digits give the rest.
constexpr std::string_view wordRecords = "#$%&";
constexpr size_t wordDigits = 5;

constexpr size_t shortestBundle = 4;
constexpr size_t longestPath = 255;

class Unpacker {
public:
    Unpacker(std::string_view bundle, const std::string& folder,
             const std::function<void(const std::string&)>& showNotice)
        : rest_(bundle), folder_(folder), showNotice_(showNotice)
    {
    }

    /// Whether every record was carried out.
    bool run()
    {
        bool complete = true;
        while (!rest_.empty() && !cutShort_) {
            const char record = rest_.front();
            rest_.remove_prefix(1);
            if (record == folderRecord)
                complete = makeFolder() && complete;
            else if (record == fileRecord)
                complete = writeFile() && complete;
            else if (record == sizeRecord)
                size_ = static_cast<size_t>(leadingInt(leadingRun(rest_, CharClass::Digit)));
            else if (const size_t topBits = wordRecords.find(record); topBits != std::string_view::npos)
                takeWord(static_cast<Word>(topBits));
        }
        return complete && !cutShort();
    }

    bool cutShort() const { return cutShort_ || !bytes_.empty(); }

private:
    void takeWord(Word word)
    {
        cutShort_ = rest_.size() < wordDigits;
        for (const char digit : rest_.substr(0, wordDigits))
            word = word << 6 | static_cast<Word>(std::max(b64Digit(digit), 0));
        rest_.remove_prefix(std::min(wordDigits, rest_.size()));
        for (size_t byte = 0; byte < sizeof word; ++byte)
            bytes_ += static_cast<char>(word >> 8 * byte);
    }

    /// The path that the record names, without its last `dropped` characters; none when it is cut short or refused.
    std::optional<std::string> takePath(size_t dropped)
    {
        const size_t end = rest_.find('"');
        cutShort_ = end == std::string_view::npos;
        if (cutShort_)
            return std::nullopt;
        const std::string name = decodeText(std::string(rest_.substr(0, end - std::min(dropped, end))));
        rest_.remove_prefix(end + 1);
        const auto path = safeJoin(folder_, name);
        if (path && path->size() <= longestPath)
            return path;
        printOutf("!Error: \"%s\" is no valid name inside the install folder\n", name);
        return std::nullopt;
    }

    bool makeFolder()
    {
        const auto path = takePath(1);
        if (!path)
            return false;
        if (const std::error_code error = makeFolders(*path)) {
            printOutf("!Cannot create the folder \"%s\": %s\n", *path, error.message());
            return false;
        }
        if (showNotice_)
            showNotice_("Extracting:  " + *path);
        return true;
    }

    bool writeFile()
    {
        const std::string bytes = std::exchange(bytes_, {}).substr(0, size_);
        const auto path = takePath(0);
        const std::error_code error = path ? writeFileAtomic(*path, bytes) : std::error_code();
        if (error)
            reportSaveFailure(*path, error);
        return path && !error;
    }

    std::string_view rest_;
    const std::string& folder_;
    const std::function<void(const std::string&)>& showNotice_;
    std::string bytes_;
    size_t size_ = 0;
    bool cutShort_ = false;
};

} // namespace

bool unpackFiles(const std::string& path, const std::string& installFolder,
                 const std::function<void(const std::string&)>& showNotice)
{
    const auto bundle = readFile(path);
    if (!bundle) {
        printOutf("!WARNING: Cannot open file: %s (%s)\n", path, readFailureReason());
        return false;
    }
    if (bundle->size() < shortestBundle)
        return true;
    Unpacker unpacker(std::string_view(*bundle).substr(0, bundle->find('\0')), installFolder, showNotice);
    const bool complete = unpacker.run();
    if (unpacker.cutShort())
        printOutf("!Error: the bundle %s is cut short\n", path);
    return complete;
}

} // namespace tavrik
