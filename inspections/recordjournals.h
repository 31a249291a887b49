#pragma once
// Registers the windows of the journals of training, fire-proofing, fires,
// propaganda work and consultations with the main window's dispatch.
namespace inspections {
void registerRecordJournalWindows();
} // namespace inspections
