#pragma once

namespace tavrik {

/// The low byte of an element's first rl value. The byte above it is the subtype.
enum class ElemType : int {
    None = 0x00,
    Literal = 0x01,
    Remark = 0x02,
    Call = 0x03,
    Comment = 0x04,
    Succeed = 0x06,
    Data = 0x07, ///< XML character data; also an entry of an option list
    Scan = 0x08,
    Jump = 0x09,
    Database = 0x0A, ///< also a folder of the Maps view
    Tag = 0x0B,
    Arc = 0x0C,
    XPath = 0x0D,
    Frame = 0x0E,     ///< a free-standing box with its own geometry
    FrameItem = 0x0F, ///< a control placed inside a frame
    Rule = 0x10,
    Regex = 0x11,
    Panel = 0x12, ///< a panel definition; an automaton waits here
    PageBreak = 0x14,
    Transition = 0x15,
    CData = 0x16,
    Instruction = 0x17, ///< XML processing instruction
    XmlComment = 0x18,
    Doctype = 0x1A,
    Inert = 0x1B,      ///< greyed, without a width, and deaf to clicks
    PanelGroup = 0x1C, ///< a group of the palette
    Operator = 0x1D,
    Place = 0x1E,
    Url = 0x1F,
    Function = 0x20,
    CodeLine = 0x21,
    TextField = 0x22,
    CheckedBox = 0x23,
    OptionGroup = 0x24,
    UncheckedBox = 0x25,
    Link = 0x26,
    Popup = 0x2A, ///< a section of a panel
    Group = 0x2B,
    Results = 0x2D,
    ResultField = 0x2E,
    Execute = 0x2F,
    Setting = 0x30,
    FileFilter = 0x38,
    FileEntry = 0x39,
    Desktop = 0x3B,
    Chart = 0x3F,
    Circuit = 0x40,
    Folder = 0x50,
    TestText = 0x51,
    FileSource = 0x52,
    Formula = 0x53,
    Table = 0x54, ///< the header of a dataset
    DataRow = 0x55,
    ProgramRow = 0x56,
    ListRow = 0x57,
    Set = 0x58,
    Get = 0x59,
    Bios = 0x5A,
    Job = 0x5B,
    Special = 0x62, ///< a special sequence of a grammar, whose text says in words what it stands for
    Connector = 0x7E,
};

/// The subtypes of a rule head.
namespace ruleSubtype {
constexpr int grammar = 0x00;
constexpr int procedure = 0x30;
constexpr int dependency = 0x45;
constexpr int application = 0x49;
constexpr int petriNet = 0x70;
constexpr int testSet = 0x71;
constexpr int dependencyList = 0x74;
constexpr int reference = 0x78;
constexpr int petriStep = 0x7E;
constexpr int sheet = 0xA0;
constexpr int menu = 0xB1;
} // namespace ruleSubtype

/// The type with a subtype above it, as the first rl value holds them.
constexpr ElemType withSubtype(ElemType type, int subtype)
{
    return static_cast<ElemType>(subtype << 8 | static_cast<int>(type));
}

constexpr ElemType baseType(ElemType type)
{
    return static_cast<ElemType>(static_cast<int>(type) & 0xFF);
}

constexpr int subtypeOf(ElemType type)
{
    return static_cast<int>(type) >> 8 & 0xFF;
}

} // namespace tavrik
