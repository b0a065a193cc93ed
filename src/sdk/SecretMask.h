#pragma once

#include <string>
#include <string_view>

namespace Sdk {

// The form in which a secret (an application or API key) may be written anywhere: its first
// four characters followed by "…", or "…" alone when the key has four characters or fewer,
// so that nothing of a short key is given away. Characters are counted as UTF-8 code points.
[[nodiscard]] std::string MaskSecret(std::string_view secret);

}  // namespace Sdk
