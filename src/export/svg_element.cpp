// SVG elements put together as text.
#include "export/svg_element.hpp"

#include "export/real_text.hpp"

namespace rhombic {

// Builds markup from a name and a string of attributes that grows with each set; empty, holding
// and start all write that same head, so attributes have to be set before one of them is called.
std::string pagePx(double value) { return fixedText(value, 2); }

SvgElement::SvgElement(std::string_view name) : name_(name) {}

SvgElement& SvgElement::set(std::string_view attribute, std::string_view value) {
    attributes_.append(1, ' ').append(attribute).append("=\"").append(value).append(1, '"');
    return *this;
}

SvgElement& SvgElement::set(std::string_view attribute, double px) {
    // Goes through the text overload, so both append in one place.
    return set(attribute, pagePx(px));
}

std::string SvgElement::empty() const { return "<" + name_ + attributes_ + "/>\n"; }

std::string SvgElement::holding(std::string_view text) const {
    return "<" + name_ + attributes_ + ">" + std::string(text) + "</" + name_ + ">\n";
}

std::string SvgElement::start() const { return "<" + name_ + attributes_ + ">\n"; }

std::string SvgElement::end() const { return "</" + name_ + ">\n"; }

}  // namespace rhombic
