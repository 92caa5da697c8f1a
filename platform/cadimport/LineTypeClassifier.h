#pragma once

#include <string>
#include <vector>

namespace wqcad {

// Reduces a line type (its name and dash elements) to the few dash codes the PDF export can draw:
// 0 continuous, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot.
class LineTypeClassifier
{
public:
    static int classify(const std::string& name, const std::vector<double>& elements);
    static int classifyName(const std::string& name);
};

} // namespace wqcad
