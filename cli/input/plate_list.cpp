/*
 * FullPlate joins the text that ProvinceAbbreviation gives for the plate's province_index with the
 * plate's own GBK bytes into one Text.
 */
#include "cli/input/plate_list.h"

#include "query/provinces.h"

namespace vq::cli {

PlateList ReadPlateList(std::string_view bytes) {
  PlateList list;
  (void)bytes;
  return list;
}

std::variant<ListedPlate, ListProblem> ReadPlateArgument(std::string_view utf8) {
  ListProblem problem;
  problem.line_utf8 = std::string(utf8);
  return problem;
}

Text FullPlate(const ListedPlate& plate) {
  return Text(std::string(ProvinceAbbreviation(plate.province_index).View()) +
              std::string(plate.plate.View()));
}

}  // namespace vq::cli
