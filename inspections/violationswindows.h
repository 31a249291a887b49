#pragma once
// The windows of violation items, registered with the main window's dispatcher
// (openWindow in shell/mainlogic.h) under their class names. Start-up calls
// registerViolationWindows() once, after the data module exists.
//
//   "Tact_meropr_form"   the items editor. The caller positions OB_ACT,
//                        OB_PREDP or OB_ADMPR of the data module on the
//                        document, sets Global.Tag to 20 (act), 30
//                        (prescription) or 60 (case) under a GlobalContext and
//                        calls openWindow("Tact_meropr_form", ctx);
//                        ctx.options["copyFromAct"] = true shows "Скопировать
//                        из акта" (the case card). When the window has closed
//                        the item dataset (ACT_NAR, AGS_WORK, ADMP_NAR) is open
//                        on all items of the document, ordered by NUM_PP.
//   "TForm_meropr_copy"  the copy window; ctx.formTag 0, 1, 2: into the current
//                        prescription, act or case of its owner dataset.
//   "TForm_Add_VID_NAR"  the violations reference for Global.typ_nadzor (1, 2, 3).
namespace inspections {
void registerViolationWindows();
} // namespace inspections
