#include "lab_table.h"

#include "float_to_str.h"

namespace physlabs {

std::string MeasurementHeader(int column) { return "     " + IntToStr(column); }

std::string ValueCell(const std::string& text) { return "   " + text; }

}  // namespace physlabs
