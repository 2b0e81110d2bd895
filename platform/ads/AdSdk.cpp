/*
 * Collects SDK and ad slot settings through chained setters, and picks the SDK the game talks to.
 * Each setter first appends a name and a text form of its value to `received`, then stores the
 * value itself, so the list shows the calls in order, repeats included. A slot's mediation part
 * has its own builder and is handed over whole as one value. The ToString methods turn the
 * network's diagnostics and reward details into text in braces.
 */
#include "platform/ads/AdSdk.h"

#include <cstdio>

namespace platform_ads {

namespace {

// Words for the record, where std::to_string would turn a bool into 1 or 0.
std::string Bool(bool v) { return v ? "true" : "false"; }

// Seventeen significant digits are enough to read the same double back, where std::to_string would
// stop at six decimals: 0.1 becomes 0.10000000000000001. The longest result, with sign and
// exponent, has 24 characters, so 32 bytes leave room for the terminator.
std::string Double(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

AdSdk* g_override = nullptr;

}  // namespace

AdSdk& SimulatedNetwork();  // AdNetwork.cpp

// Chosen anew at each call: SetSdk takes effect from the next Sdk(), while a reference fetched
// earlier still names the former SDK.
AdSdk& Sdk() { return g_override ? *g_override : SimulatedNetwork(); }
void SetSdk(AdSdk* sdk) { g_override = sdk; }

// ---- SdkConfigBuilder ----

SdkConfigBuilder& SdkConfigBuilder::AppId(std::string v) {
  // The record takes a copy, and only then is the string moved into its field; the other way round
  // the record would get a moved-from string. A second call adds a second entry but replaces the
  // field.
  c_.received.emplace_back("appId", v);
  c_.appId = std::move(v);
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::AppName(std::string v) {
  c_.received.emplace_back("appName", v);
  c_.appName = std::move(v);
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::UseMediation(bool v) {
  c_.received.emplace_back("useMediation", Bool(v));
  c_.useMediation = v;
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::Debug(bool v) {
  c_.received.emplace_back("debug", Bool(v));
  c_.debug = v;
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::SetMediationConfig(MediationConfig v) {
  // The local configuration is enciphered; only its length is noted.
  c_.received.emplace_back("mediationConfig", std::to_string(v.localConfig.size()) + " characters");
  // Moved last, since the size noted above must be read while v still holds the text.
  c_.mediationConfig = std::move(v);
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::SetPrivacyConfig(PrivacyConfig v) {
  // Only the coordinates go into the record. The permission flags and the lists reach the
  // configuration without being noted.
  c_.received.emplace_back("privacyConfig", Double(v.latitude) + "," + Double(v.longitude));
  c_.privacyConfig = std::move(v);
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::AgeGroup(int v) {
  c_.received.emplace_back("ageGroup", std::to_string(v));
  c_.ageGroup = v;
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::Paid(bool v) {
  c_.received.emplace_back("paid", Bool(v));
  c_.paid = v;
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::TitleBarTheme(int v) {
  c_.received.emplace_back("titleBarTheme", std::to_string(v));
  c_.titleBarTheme = v;
  return *this;
}
SdkConfigBuilder& SdkConfigBuilder::Keywords(std::string v) {
  c_.received.emplace_back("keywords", v);
  c_.keywords = std::move(v);
  return *this;
}

// ---- MediationAdSlotBuilder ----

MediationAdSlotBuilder& MediationAdSlotBuilder::SetExtraData(std::string key, std::string value) {
  s_.received.emplace_back("extraData", key + "=" + value);
  // Appends without looking for the key, so a repeated key keeps both values in call order.
  s_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}
MediationAdSlotBuilder& MediationAdSlotBuilder::SetScenarioId(std::string v) {
  s_.received.emplace_back("scenarioId", v);
  s_.scenarioId = std::move(v);
  return *this;
}
MediationAdSlotBuilder& MediationAdSlotBuilder::SetExtraObject(std::string key, std::string value) {
  s_.received.emplace_back("extraObject", key + "=" + value);
  // A map entry, so a repeated key keeps only the later value: a=1 followed by a=2 leaves one
  // object with 2, while the record lists both calls.
  s_.extraObjects[std::move(key)] = std::move(value);
  return *this;
}
MediationAdSlotBuilder& MediationAdSlotBuilder::SetBidNotify(bool v) {
  s_.received.emplace_back("bidNotify", Bool(v));
  s_.bidNotify = v;
  return *this;
}
MediationAdSlotBuilder& MediationAdSlotBuilder::SetUseSurfaceView(bool v) {
  s_.received.emplace_back("useSurfaceView", Bool(v));
  s_.useSurfaceView = v;
  return *this;
}

// ---- AdSlotBuilder ----

AdSlotBuilder& AdSlotBuilder::SetCodeId(std::string v) {
  s_.received.emplace_back("codeId", v);
  s_.codeId = std::move(v);
  return *this;
}
AdSlotBuilder& AdSlotBuilder::SetUserID(std::string v) {
  s_.received.emplace_back("userId", v);
  s_.userId = std::move(v);
  return *this;
}
AdSlotBuilder& AdSlotBuilder::SetOrientation(Orientation v) {
  s_.received.emplace_back("orientation", v == Orientation::Vertical ? "vertical" : "horizontal");
  s_.orientation = v;
  return *this;
}
AdSlotBuilder& AdSlotBuilder::SetRewardName(std::string v) {
  s_.received.emplace_back("rewardName", v);
  s_.rewardName = std::move(v);
  return *this;
}
AdSlotBuilder& AdSlotBuilder::SetRewardAmount(int v) {
  s_.received.emplace_back("rewardAmount", std::to_string(v));
  s_.rewardAmount = v;
  return *this;
}
AdSlotBuilder& AdSlotBuilder::SetMediaExtra(std::string v) {
  s_.received.emplace_back("mediaExtra", v);
  s_.mediaExtra = std::move(v);
  return *this;
}
AdSlotBuilder& AdSlotBuilder::SetMediationAdSlot(MediationAdSlot v) {
  // Counts the setter calls made on the mediation builder, not distinct settings: setting the
  // scenario id twice and bid notify once gives "3 settings". The entries themselves stay in the
  // nested slot's own list.
  s_.received.emplace_back("mediationAdSlot", std::to_string(v.received.size()) + " settings");
  s_.mediation = std::move(v);
  return *this;
}

// ---- texts ----

std::string EcpmInfo::ToString() const {
  // Fields go in as they are, so an empty price reads "ecpm=, ".
  return "{sdkName=" + sdkName + ", slotId=" + slotId + ", ecpm=" + ecpm + ", reqBiddingType=" + reqBiddingType +
         ", requestId=" + requestId + "}";
}

std::string AdLoadInfo::ToString() const {
  return "{adnName=" + adnName + ", mediationRit=" + mediationRit + ", errCode=" + std::to_string(errCode) +
         ", errMsg=" + errMsg + "}";
}

std::string RewardExtraInfo::ToString() const {
  return "{rewardName=" + rewardName + ", rewardAmount=" + std::to_string(rewardAmount) + "}";
}

}  // namespace platform_ads
