// Resource ids of the framework tests' own resources (framework_tests.rc).
#pragma once

#define IDR_TESTMAIN 100      // main frame: title, menu, accelerators
#define IDR_TESTDOC 101       // document type: document string, menu
#define IDD_TESTDDX 200       // the data-exchange dialog
#define IDD_TESTPAGE 201      // a property page
#define IDS_TESTPROMPT 300

#define ID_TEST_ALL 40001     // handled (and passed on) by every command target
#define ID_TEST_VIEW 40002
#define ID_TEST_DOC 40003
#define ID_TEST_CHILD 40004
#define ID_TEST_MAIN 40005
#define ID_TEST_APP 40006
#define ID_TEST_NOHANDLER 40007
#define ID_TEST_DISABLED 40008
#define ID_TEST_CHAIN 40009   // update handlers that continue routing
#define ID_TEST_RANGE_FIRST 40010
#define ID_TEST_RANGE_LAST 40014

#define IDC_INT 1001
#define IDC_DOUBLE 1002
#define IDC_TEXT 1003
#define IDC_CHECK 1004
#define IDC_RADIO1 1005
#define IDC_RADIO2 1006
#define IDC_RADIO3 1007
#define IDC_COMBOLIST 1008
#define IDC_COMBOEDIT 1009
#define IDC_LIST 1010
#define IDC_AFTER 1011

// Control bars.
#define IDR_TESTBAR 400       // toolbar resource (type 241) and its bitmap
#define IDD_TESTBAR 401       // a dialog bar
#define ID_BAR_A 40100        // check-group buttons A and B
#define ID_BAR_B 40101
#define ID_BAR_C 40102        // disabled by its update handler
#define ID_BAR_DROP 40103     // drop-down button
#define ID_BAR_DLGBUTTON 40104
#define ID_BAR_DLGOWN 40105    // a dialog bar's button the bar handles itself
