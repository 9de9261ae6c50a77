// One species' page of the field guide, as read from guide.json: its names, group, descriptive sections,
// sources, the framing of its guide picture and the credit of its photo.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velm {

// A descriptive section: its label (none for the opening text) and its text.
struct GuideField {
  std::optional<std::string> label;
  std::string text;
};

// The photo of an entry: its path inside the guide folder and the parts of its credit line.
struct GuidePhoto {
  std::string src;
  std::string artist;
  std::string license;
  std::string page;
};

// A run of the styled title: text set in italics or upright.
struct TitleRun {
  std::string text;
  bool italic = false;
};

struct GuideEntry {
  std::string key;     // the species key, also the entry's identity
  std::string name;    // the scientific name
  std::string common;  // the common name, empty when there is none
  int it = 0;          // how many leading words of name are italic
  std::string group;   // the taxonomic group as written in the file
  std::vector<GuideField> fields;
  std::vector<std::string> sources;
  std::vector<double> fr;  // framing rectangle (centre x, centre y, width, height) when it has four numbers
  std::optional<GuidePhoto> photo;

  const std::string& id() const { return key; }

  // The name with its first `it` words in italics and the rest upright, words joined by single spaces.
  std::vector<TitleRun> title() const;
  // common + " · " + group, or group alone without a common name.
  std::string subtitle() const;
};

}  // namespace velm
