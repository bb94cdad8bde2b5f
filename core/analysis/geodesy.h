// Positions and ground distances of borings. The exchange data give a
// boring's latitude and longitude in the Tokyo datum (old files) or in the
// Japanese Geodetic Datum 2000/2011; the distance between two borings is
// the geodesic on the GRS80 ellipsoid between their JGD2011 positions.
// Both go through PROJ (libproj): the datum shift by its transformation
// EPSG:4301 -> EPSG:6668 (offline, without downloaded grids), the distance
// by its geodesic routines (geod_inverse).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/formats/delivery.h"  // LatLon

namespace nchi {

enum class GeoDatum {
    Tokyo,  // 日本測地系 (Bessel)
    Jgd,    // 世界測地系: JGD2000 or JGD2011 (GRS80)
};

// The datum of the code the exchange data and the index write (測地系):
// 0 the Tokyo datum, 1 JGD2000, 2 JGD2011, with or without a leading zero;
// an empty code is taken as the world datum (every delivery since 2002 is).
// None for any other code.
std::optional<GeoDatum> DatumOfCode(std::string_view code);

// The position in JGD2011 (decimal degrees). A Tokyo-datum position is
// shifted by PROJ; JGD2000 and JGD2011 are taken as they are (they differ
// by centimetres outside the region of the 2011 earthquake). None, with
// the reason in `why`, when PROJ cannot do it.
std::optional<LatLon> ToJgd2011(const LatLon& position, GeoDatum datum, std::string* why = nullptr);

// The geodesic distance (m) between two positions on the GRS80 ellipsoid
// (a = 6378137 m, f = 1/298.257222101).
double GroundDistance(const LatLon& a, const LatLon& b);

// What PROJ does to a Tokyo-datum position: the transformation it chose
// and its stated accuracy (m; negative when unknown), for the report of a
// section and the tests.
struct DatumShiftInfo {
    std::string Description;
    double AccuracyMetres = -1;
};
std::optional<DatumShiftInfo> TokyoShiftInfo();

}  // namespace nchi
