// model's figures as records for JSON and CSV.
#pragma once

#include "calc/commands/model/model_decks.hpp"
#include "calc/commands/model/model_request.hpp"
#include "export/calculation.hpp"
#include "export/records.hpp"
#include "model/figures.hpp"

namespace rhombic {

// The convergence as a record list: each figure at the three densities and its spread; empty
// without the convergence's figures.
RecordField convergenceField(const FrequencyRuns& row);

// One frequency's record for JSON and CSV: the design, the verdict, the figures (with their
// spreads with --convergence), the gains at the elevations asked for, and the average-gain
// test's figure with --check.
Record modelRecord(const ModelRequest& request, const DesignResult& design, const FrequencyRuns& row);

// The resistors' part of a model's record: the screen's network and what each resistor takes
// (none without `figures`), and `withNetworks` the buildable networks for the model's share
// (for JSON: a list has no fixed columns in CSV). Precondition: the request has its resistors.
void addResistorFields(Record& record, const ModelRequest& request, const ModelFigures* figures,
                       bool withNetworks);

}  // namespace rhombic
