/*
 * Turns the numbers of element types and subtypes into icon names. Six constant tables pair
 * numbers with names; each public function hands one of them, with the caller's number, to
 * iconFor, which does the lookup. The functions change no state, so they can be called in any
 * order. A name is what iconHandle takes: it looks for the name with ".ico" added in the icon
 * folder, then in the settings.
 */
#include "panels/element_icons.h"

#include "panels/numbered_icon.h"

namespace tavrik {
namespace {

// Keyed by base type. A name may serve several numbers, as "panel" does for 0x0E and 0x27, but
// each number stands here once. Names carry no extension, since iconHandle cuts them at the first
// dot.
constexpr NumberedIcon typeIcons[] = {
    {0x01, "atom"},          {0x02, "_comment"},     {0x04, "comment"},     {0x05, "cal"},     {0x07, "data"},
    {0x08, "scan"},          {0x0A, "database"},     {0x0B, "tag"},         {0x0D, "html"},    {0x0E, "panel"},
    {0x12, "layout"},        {0x13, "title_window"}, {0x15, "gate"},        {0x16, "cdata"},   {0x17, "instruction"},
    {0x18, "notes"},         {0x19, "getit"},        {0x1A, "document"},    {0x1D, "pn"},      {0x21, "info2"},
    {0x23, "check_box"},     {0x24, "radio"},        {0x25, "uncheck_box"}, {0x26, "table"},   {0x27, "panel"},
    {0x2A, "folderblue"},    {0x2B, "_inhaler"},     {0x2C, "column"},      {0x2D, "results"}, {0x2E, "select"},
    {0x2F, "button3"},       {0x3A, "web"},          {0x3B, "desktop"},     {0x50, "ref"},     {0x51, "barcode"},
    {0x52, "folder"},        {0x54, "calculator"},   {0x55, "row"},         {0x58, "set"},     {0x59, "get"},
    {0x5A, "bios"},          {0x5B, "job"},          {0x5C, "package"},     {0x60, "omega"},   {0x61, "cpu"},
    {0x62, "_question"},     {0x63, "_yes"},         {0x64, "_no"},         {0x65, "_lock"},   {0x66, "_filter"},
    {0x67, "_print"},        {0x68, "sql"},          {0x69, "clock"},       {0x6A, "_att"},    {0x6B, "_text2"},
    {0x6C, "_test"},         {0x6D, "_store"},       {0x70, "hourglass"},   {0x71, "_timer"},  {0x72, "date"},
    {0x73, "network-cloud"}, {0x74, "networking"},   {0x75, "mail"},        {0x76, "balance"}, {0x79, "cog"},
    {0x7A, "cog_go"},        {0x7B, "cog_error"},    {0x7C, "width"},       {0x7D, "error"},   {0x7E, "nocon"},
    {0xFF, "info2"},
};

// A number has meaning only together with its table: 0x69 is "std" here but "clock" in typeIcons.
// The name "61" is text like the others, not a number to look up again.
constexpr NumberedIcon chartIcons[] = {
    {0x01, "61"},        {0x02, "distribution"},   {0x10, "sum"},      {0x20, "chart_line"}, {0x21, "chart_curve"},
    {0x22, "chart_pie"}, {0x23, "areachart"},      {0x24, "barchart"}, {0x25, "boxplot"},    {0x26, "plotchart"},
    {0x27, "histo"},     {0x28, "hlocchart"},      {0x69, "std"},      {0x6A, "variance"},   {0x6B, "median"},
    {0x6C, "factorial"}, {0xD0, "chart_line_add"},
};

constexpr NumberedIcon circuitIcons[] = {
    {0x41, "inductor"}, {0x42, "capacitor"}, {0x43, "key_z"}, {0x44, "key_y"},     {0x45, "key_h"},
    {0x46, "key_t"},    {0x47, "key_g"},     {0x48, "key_s"}, {0x49, "draw_wave"}, {0x4A, "resistor"},
};

// Numbers here can exceed a byte: 0x281 cut to 8 bits would be 0x81, which has no entry.
constexpr NumberedIcon controlIcons[] = {
    {0x10, "staticl"}, {0x11, "staticr"}, {0x12, "check_box"}, {0x14, "title_window"}, {0x15, "back"},    {0x16, "row"},
    {0x17, "column"},  {0x18, ""},        {0x19, "button3"},   {0x1A, "port"},         {0x281, "matrix"},
};

// Serves typeIconName, while typeIcons serves defaultIconName.
constexpr NumberedIcon fieldIcons[] = {
    {0x01, "regression"}, {0x02, "kb16"}, {0x03, "column"},   {0x04, "method"}, {0x05, "attributes"},
    {0x06, "row"},        {0x07, "x"},    {0x08, "y"},        {0x0A, "tuple"},  {0x0B, "date"},
    {0x0C, "z"},          {0x0D, "cal1"}, {0x0E, "tokenmap"},
};

constexpr NumberedIcon filterIcons[] = {
    {0x01, "product-design"}, {0x02, "databases"}, {0x03, "pi_math"}, {0x04, "envelope"},
    {0x05, "text"},           {0x06, "html"},      {0x07, "excel"},
};

} // namespace

std::string_view defaultIconName(ElemType type)
{
    // The type is reduced by baseType first, so typeIcons needs entries for base types only. The
    // cast is there because the tables are searched by plain int.
    return iconFor(typeIcons, static_cast<int>(baseType(type)));
}

std::string_view chartIconName(int subtype)
{
    return iconFor(chartIcons, subtype, "cog");
}

std::string_view circuitIconName(int subtype)
{
    return iconFor(circuitIcons, subtype, "cog");
}

std::string_view controlIconName(int subtype)
{
    return iconFor(controlIcons, subtype, "cog");
}

std::string_view typeIconName(int subtype)
{
    return iconFor(fieldIcons, subtype, "title_window");
}

std::string_view miscIconName(int subtype)
{
    // The numbers of filterIcons start at 1, so a subtype of 0 matches no entry.
    return iconFor(filterIcons, subtype, "bandpass");
}

} // namespace tavrik
