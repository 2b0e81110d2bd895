#pragma once
// The JSON form of the save files and of the plain wallet text.
//
// Writing: compact, keys in declaration order; ints in decimal; floats as the
// shortest text that reads back as the same single-precision value, with
// ".0" added when it has neither a point nor an exponent (110.0, 1.2, 1e+07);
// texts as JSON strings with non-ASCII written as is and control characters,
// '"' and '\' escaped; absent texts as null. JSON has no NaN or infinity, so
// those floats are written as the strings "NaN", "Infinity" and "-Infinity",
// which the reader accepts for floats; the file stays valid JSON. A lone
// surrogate (see TextCodec.h) is written as its \uXXXX escape, bytes that are
// not UTF-8 as \ufffd. Null entries of a plane list are not written.
//
// Reading (nlohmann-json) is lenient about keys: a missing key keeps the
// record's default and unknown keys are ignored. It is strict about shapes:
// a value of the wrong type (a record or list that is not one, a number that
// is text, null for a number, a number the field cannot hold: an int out of
// range or with a fraction, a float beyond +-3.4e38) makes the whole text
// unreadable, so nothing is silently replaced by a default. Floats are read
// with a single rounding, straight from the text to single precision.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Model/Plane.h"
#include "game/Model/SettingData.h"
#include "game/Model/TAdLiBao.h"
#include "game/Model/TAdLiBaoSetting.h"

namespace game::savejson {

std::string FloatText(float v);

std::string WritePlanes(const std::vector<PlanePtr>& planes);
std::string WriteSetting(const SettingData& s);
std::string WriteWallet(const TAdLiBao& w);
std::string WriteEnvelope(const TAdLiBaoSetting& e);

// nullopt: the text is not JSON or does not have the record's shape.
std::optional<std::vector<PlanePtr>> ReadPlanes(std::string_view json);
// For a roster that ReadPlanes refuses: when the text is a JSON array, the
// records that read as planes, in order (a record with one bad value is left
// out, the others kept); nullopt when it is not an array at all.
std::optional<std::vector<PlanePtr>> ReadReadablePlanes(std::string_view json);
std::optional<SettingData> ReadSetting(std::string_view json);
std::optional<TAdLiBao> ReadWallet(std::string_view json);
// The envelope's key, usedkey and adlibao; adlibaomodel is not read (it is
// left as an empty record whatever the text holds there).
std::optional<TAdLiBaoSetting> ReadEnvelope(std::string_view json);

}  // namespace game::savejson
