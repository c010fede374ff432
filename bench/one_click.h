// SPDX-License-Identifier: GPL-3.0-or-later
// One whole click of a lab: its GenerateTable from the start-up generator, as the program runs
// it after "ВВОД", on the example identification of its kind. What the table benchmarks time.
#pragma once

#include <string>

#include "lab_click.h"

namespace physlabs::bench {

class OneClick {
 public:
  explicit OneClick(const LabTableDefinition& lab)
      : lab_(lab),
        text_(lab.Identification == Identification::SurnameAndName ? "Иванов Александр" : "37") {
    WriteRowLabels(lab, labels_);
  }

  TLabTable Run() const {
    TLabTable table = labels_;
    TRand rand = TRand::AtStartup();
    lab_.GenerateTable(text_, rand, table, context_);
    return table;
  }

 private:
  class NoNotices final : public MathErrorSink {
   public:
    void ShowMathError(const std::string&) override {}
  };

  const LabTableDefinition& lab_;
  std::string text_;  // the name of the labs' prompt, or record-book digits
  TLabTable labels_;
  TFormatSettings format_ = TFormatSettings::Russian();
  NoNotices notices_;
  LabContext context_{format_, notices_};
};

}  // namespace physlabs::bench
