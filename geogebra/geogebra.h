// The constructions for GeoGebra: geogebra.xml in GeoGebra's 4.0 format, each
// figure at true size, and the .ggb archive that holds it.
#pragma once

#include "bledy/blad.h"
#include "eksport/eksport.h"

#include <string>
#include <vector>

// The geogebra.xml text of a construction: each figure's corners as free points,
// the figure a Polygon with its sides' lengths shown, its height with a
// right-angle mark, its perimeter, and the file's texts beside it; the view set
// so that the whole construction shows when GeoGebra opens it.
std::string tresc_geogebra(const Konstrukcja& konstrukcja);

// The .ggb file around a geogebra.xml text: a ZIP archive with fixed entry
// times, so that the same text always gives the same bytes. A Blad (status 1)
// with the ZIP library's reason when it cannot be made.
std::string archiwum_ggb(const std::string& geogebra_xml);

// The .ggb files of a save: the .zir names ending .ggb.
std::vector<Plik> pliki_ggb(const std::vector<Konstrukcja>& konstrukcje);
