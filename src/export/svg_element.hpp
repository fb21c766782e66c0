// One SVG element as text: its name, its attributes in the order set, and what it holds.
// Values and texts go in as given: the caller keeps them to characters that need no escape.
#pragma once

#include <string>
#include <string_view>

namespace rhombic {

// A page length with two decimals: 123.456 -> "123.46".
std::string pagePx(double value);

class SvgElement {
public:
    explicit SvgElement(std::string_view name);
    // Adds name="value" after the attributes set before.
    SvgElement& set(std::string_view attribute, std::string_view value);
    // The same with a page length: set("x", 12.5) gives x="12.50".
    SvgElement& set(std::string_view attribute, double px);
    // <name .../> and a line end.
    std::string empty() const;
    // <name ...>text</name> and a line end.
    std::string holding(std::string_view text) const;
    // <name ...> and a line end: the elements it holds follow, then end().
    std::string start() const;
    // </name> and a line end.
    std::string end() const;

private:
    std::string name_;
    std::string attributes_;   // each with the blank before it
};

}  // namespace rhombic
