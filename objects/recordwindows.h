#pragma once
// Registers the per-object record windows of this part of the program with
// the main window's dispatch (and the sub-object list behind
// ChooseSubObject). The object card opens them through their class names.
namespace objects {
void registerObjectRecordWindows();
} // namespace objects
