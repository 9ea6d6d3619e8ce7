/*
 * Builds the game's texts from numbers and reads them back. Both readers cut out the digits, parse
 * them with Number, then rebuild the text and compare, so they accept exactly what the writers
 * produce. MessageOf relies on this to classify the message line.
 */
#include "game/messages.h"

#include <charconv>

namespace tarvol {
namespace {

constexpr std::string_view kPairSeparator = " : ";

// The whole view must be a number: empty input, a trailing character as in "3a" and a value too
// large for int all give nullopt.
std::optional<int> Number(std::string_view digits) {
  int number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace

std::string NumberedText::With(int number) const {
  std::string text(before_);
  text += std::to_string(number);
  text += after_;
  return text;
}

std::optional<int> NumberedText::Read(std::string_view text) const {
  // Without this test the two pieces could overlap in a short text, and the length passed to
  // substr would wrap around.
  if (text.size() < before_.size() + after_.size()) return std::nullopt;
  if (!text.starts_with(before_) || !text.ends_with(after_)) return std::nullopt;
  const std::optional<int> number = Number(text.substr(before_.size(), text.size() - before_.size() - after_.size()));
  // "+3" and "03" read as a number but are not what the game writes.
  if (!number || With(*number) != text) return std::nullopt;
  return number;
}

std::string PairText(int person, int computer) {
  std::string text = std::to_string(person);
  text += kPairSeparator;
  text += std::to_string(computer);
  return text;
}

std::optional<std::pair<int, int>> ReadPair(std::string_view text) {
  // For "3 : 10" the separator is at 1, so the halves are "3" and "10"; a second separator would
  // land in the right half and fail in Number.
  const std::size_t at = text.find(kPairSeparator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<int> person = Number(text.substr(0, at));
  const std::optional<int> computer = Number(text.substr(at + kPairSeparator.size()));
  if (!person || !computer || PairText(*person, *computer) != text) return std::nullopt;
  return std::pair{*person, *computer};
}

Message MessageOf(std::string_view info) {
  if (info.empty()) return Message::None;
  if (info == kYouFirstText) return Message::YouFirst;
  if (info == kComputerFiresText) return Message::ComputerFires;
  if (info == kYourMoveText) return Message::YourMove;
  if (kPlaceFleetText.Read(info)) return Message::PlaceFleet;
  if (kShipsLeftText.Read(info)) return Message::ShipsLeft;
  return Message::Other;
}

}  // namespace tarvol
