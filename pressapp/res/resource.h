// Resource numbers of Pressline: the program file pressapp.exe and its language resource library
// pressapp.eng. The numbers are fixed (the program, the help file and every translation of the
// library address resources by them); the names are for the code, the resource scripts and the tests.
//
// Resource scripts include this file too, so it holds nothing but #define lines and comments.
// Numbers that the application framework also defines are guarded, so either header may come first.
#ifndef PRESSLINE_RESOURCE_H
#define PRESSLINE_RESOURCE_H

// ---------------------------------------------------------------------------------------------
// pressapp.exe itself: the message shown when pressapp.eng cannot be loaded, and the main icon.
// ---------------------------------------------------------------------------------------------
#define IDS_CANT_LOAD_RESOURCE_DLL      1

// ---------------------------------------------------------------------------------------------
// Frames, menus, accelerators, toolbars and icons
// ---------------------------------------------------------------------------------------------
#define IDR_MAINFRAME                   128     // main window: icon, menu, accelerators, main toolbar
#define IDR_LEAFMATYPE                  379     // document template: document string, menu, icon
#define IDR_TEXTSTYLEBAR                193     // text-style toolbar
#define IDR_DRAWINGTOOLSBAR             224     // drawing-tools toolbar
#define IDR_GROUPBAR                    243     // alignment (group) toolbar
#define IDR_MULTIPAGEBAR                307     // page toolbar
#define IDR_DATABASEBAR                 311     // record-number toolbar
#define IDR_VIEW_CONTEXT                157     // context menu of the page view
#define IDR_BASEPOINT_DROPDOWN          219     // drop-down menu of the base point buttons
#define IDR_SHELF_CONTEXT               240     // context menu of the collection shelf
#define IDR_TEMPLATES_CONTEXT           255     // context menu of the templates bar
#define IDR_SPELLING_DROPDOWN           275     // drop-down menu of the spelling button

// Resource types without a name in the platform headers.
#define RT_TOOLBAR_RES                  241     // WORD version 1, width, height, count, ids (0 separator)
#define RT_DLGINIT_RES                  240     // combo entries of a dialog, see pressapp_eng.rc

// ---------------------------------------------------------------------------------------------
// Bitmaps (toolbar strips share the number of their toolbar)
// ---------------------------------------------------------------------------------------------
#define IDB_SHELF_ITEMS                 236     // 16x16 pictures of the shelf entries, white transparent
#define IDB_SHELF_COLLAPSE              283     // collapse button of the expanded shelf
#define IDB_SHELF_EXPAND                284     // the same button while the shelf is collapsed
#define IDB_FONT_TYPES                  285     // 15 pixels wide: 0 printer font, 1 TrueType; magenta transparent

// Pictures of IDB_SHELF_ITEMS, by shelf entry kind.
#define SHELF_PICTURE_RECTANGLE         0
#define SHELF_PICTURE_ELLIPSE           1
#define SHELF_PICTURE_LINE              3
#define SHELF_PICTURE_FREEHAND          4
#define SHELF_PICTURE_CHECKMARK         6
#define SHELF_PICTURE_IMAGE             7
#define SHELF_PICTURE_CIRCLE            8

// ---------------------------------------------------------------------------------------------
// Cursors of the program modes
// ---------------------------------------------------------------------------------------------
#define IDC_CURSOR_ZOOM_IN              109
#define IDC_CURSOR_ZOOM_OUT             110
#define IDC_CURSOR_TEXT_FIELD           152
#define IDC_CURSOR_MOVE                 192
#define IDC_CURSOR_CHECKMARK            200
#define IDC_CURSOR_REFPOINTS            211
#define IDC_CURSOR_CROP                 213
#define IDC_CURSOR_BASE_POINT           214
#define IDC_CURSOR_ELLIPSE              226
#define IDC_CURSOR_RECTANGLE            227
#define IDC_CURSOR_LINE                 228
#define IDC_CURSOR_PENCIL               229     // polygon and freehand
#define IDC_CURSOR_CIRCLE               241
#define IDC_CURSOR_ERASER               288
#define IDC_CURSOR_UNERASER             289
#define IDC_CURSOR_TEXT_BOX             392
#define IDC_CURSOR_COLOR_B              398
#define IDC_CURSOR_COLOR_A              399

// ---------------------------------------------------------------------------------------------
// Dialogs, property pages and dialog bars
// ---------------------------------------------------------------------------------------------
#define IDD_ABOUTBOX                    100
#define IDD_NEWDOC                      156
#define IDD_STARTBOX                    164
#define IDD_PRINT_OPTIONS               168
#define IDD_NO_RESOLUTION               179
#define IDD_OPTIONS                     180
#define IDD_TIFF_OPTIONS                201
#define IDD_PNG_OPTIONS                 202
#define IDD_JPEG_OPTIONS                206
#define IDD_IMAGE_RESOLUTION            208
#define IDD_RESIZE                      223
#define IDD_COLLECTIONBAR               239
#define IDD_TEMPLATESBAR                252
#define IDD_DOCUMENTSBAR                253
#define IDD_SEND_MAIL                   256
#define IDD_SEND_FAX                    258
#define IDD_BIT_DEPTH                   259
#define IDD_SPELLING                    270
#define IDD_SELECT_LANGUAGE             276
#define IDD_NEWDOC_TEMPLATE             293
#define IDD_WHAT_SAVE                   294
#define IDD_SELECT_DOC_OR_PAGE          295
#define IDD_PAGESBAR                    296
#define IDD_ROTATE_PICTURE              301
#define IDD_NEWDOC_MULTIPAGE            305
#define IDD_DBIMPORT_PAGE1              321
#define IDD_DBIMPORT_PAGE2              322
#define IDD_DBIMPORT_PAGE3              323
#define IDD_DBIMPORT_PAGE_1_2           324
#define IDD_DBIMPORT_PAGE_2_3           325
#define IDD_DBIMPORT_PAGE_END           326
#define IDD_VIEW_TABLE                  327
#define IDD_IMPEXP_PROGRESS             330
#define IDD_OPTIONS_GENERAL             332
#define IDD_OPTIONS_PDF                 333
#define IDD_DOC_GENERAL                 366
#define IDD_DOC_SECURITY                369
#define IDD_PDF_STF                     373

// ---------------------------------------------------------------------------------------------
// Controls, grouped by dialog. Radio groups name their first button; the buttons that follow in
// the group are numbered by the resource script only where the code never addresses them alone.
// ---------------------------------------------------------------------------------------------
// Main toolbar and collection shelf
#define IDC_COMBO_SCALE                 114     // zoom combo on the main toolbar
#define IDC_COLLECTION_LIST             115
#define IDC_COLLECTION_STRIP            1097
#define IDC_COLLECTION_SMALL            1137    // collapse button; also the command it sends
// Templates and documents bars: their one tab control (0xFFFF)
#define IDC_BAR_TABS                    65535
// Pages bar
#define IDC_PAGES_TAB                   1145
// New document
#define IDC_NEWDOC_EMPTY                1113
#define IDC_NEWDOC_IMAGE                1400
#define IDC_NEWDOC_TEMPLATE             1401
// New document from a template / merge
#define IDC_TEMPLATE_NEW                1011
#define IDC_TEMPLATE_MERGE              1402
// New document from pages
#define IDC_MULTIPAGE_COUNT             1153
#define IDC_MULTIPAGE_LIST              1154
// Start box
#define IDC_STARTBOX_VISIT_PAGE         1029
#define IDC_STARTBOX_DONT_SHOW          1031
// Print options
#define IDC_PRINT_TEXT_ONLY             1032
#define IDC_PRINT_TEXT_AND_IMAGE        1033
#define IDC_PRINT_IMAGE_ONLY            1034
#define IDC_PRINT_POS_X                 1040
#define IDC_PRINT_POS_Y                 1044
// Image without resolution
#define IDC_NORES_FILE                  1070
#define IDC_NORES_RESOLUTION            1072
// General options (dialog and property page)
#define IDC_OPTIONS_CHECK_PRINTABLE     1068
#define IDC_OPTIONS_UNITS               1069
#define IDC_OPTIONS_MAXIMIZE            1084
#define IDC_OPTIONS_GRID_X              1102
#define IDC_OPTIONS_GRID_Y              1103
#define IDC_OPTIONS_SPIN_GRID_X         1104
#define IDC_OPTIONS_SPIN_GRID_Y         1106
#define IDC_OPTIONS_SNAP                1111
#define IDC_OPTIONS_START_EMPTY         1114
#define IDC_OPTIONS_START_TEMPLATE      1115
// TIFF, PNG, JPEG and resolution options
#define IDC_TIFF_UNCOMPRESSED           1076
#define IDC_TIFF_LZW                    1077
#define IDC_PNG_NONINTERLACED           1078
#define IDC_PNG_INTERLACED              1079
#define IDC_JPEG_QUALITY                1082
#define IDC_IMAGE_RESOLUTION            1083
// Resize
#define IDC_RESIZE_FIT_PAGE             1085
#define IDC_RESIZE_FIT_PRINTABLE        1086
#define IDC_RESIZE_USER_DEFINED         1087
#define IDC_RESIZE_WIDTH                1088
#define IDC_RESIZE_HEIGHT               1089
#define IDC_RESIZE_INCHES               1090
#define IDC_RESIZE_MM                   1091
// Mail and fax
#define IDC_MAIL_FORMAT                 1117
#define IDC_FAX_PRINTER                 1118
// Bit depth
#define IDC_BITDEPTH_1                  1119
#define IDC_BITDEPTH_4                  1120
#define IDC_BITDEPTH_8                  1121
#define IDC_BITDEPTH_24                 1122
// Office spelling and language
#define IDC_SPELL_REPLACEMENT           1128
#define IDC_SPELL_SUGGESTIONS           1129
#define IDC_SPELL_CHANGE                1131
#define IDC_SPELL_LANGUAGES             1132
#define IDC_SPELL_CONTEXT               1133
// Save choice
#define IDC_WHATSAVE_PDF                1143
#define IDC_WHATSAVE_TEMPLATE           1403
#define IDC_WHATSAVE_IMAGES             1404
// Whole document or current page
#define IDC_SELECT_DOCUMENT             1146
#define IDC_SELECT_PAGE                 1405
// Rotate picture
#define IDC_ROTATE_ANGLE                1149
#define IDC_ROTATE_SPIN                 1150
// Database wizard, table preview and progress
#define IDC_DBWIZ_END_HEADING           1200
#define IDC_DBWIZ_INTRO                 1201
#define IDC_DBWIZ_CHOOSE                1202
#define IDC_DBWIZ_TEXT_1_2              1203
#define IDC_DBWIZ_TEXT_2_3              1204
#define IDC_DBWIZ_END_TEXT              1205
#define IDC_DBWIZ_OPEN_ODBC             1207
#define IDC_DBWIZ_HEADING               1208
#define IDC_DBWIZ_DB_NAME               1209
#define IDC_DBWIZ_DB_NAME_LABEL         1210
#define IDC_DBWIZ_TABLES                1211
#define IDC_DBWIZ_COLUMNS               1212
#define IDC_DBWIZ_VIEW_TABLE            1213
#define IDC_DBWIZ_TABLE_STATUS          1214
#define IDC_VIEWTABLE_LIST              1215
#define IDC_DBWIZ_PAIRS                 1216
#define IDC_DBWIZ_DOC_FIELDS            1217
#define IDC_DBWIZ_TABLE_COLUMNS         1218
#define IDC_DBWIZ_REMOVE_PAIR           1219
#define IDC_DBWIZ_ADD_PAIR              1220
#define IDC_DBWIZ_OPEN_FILE             1221
#define IDC_VIEWTABLE_STATUS            1222
#define IDC_VIEWTABLE_WAIT              1223
#define IDC_IMPEXP_STATUS               1225
// PDF options page
#define IDC_PDF_TAB                     1229
#define IDC_PDF_IMAGES                  1243
#define IDC_PDF_VIEWER_HIDE_TOOLBAR     1247
#define IDC_PDF_OPEN_AFTER_SAVE         1248
#define IDC_PDF_VIEWER_HIDE_MENUBAR     1249
#define IDC_PDF_VIEWER_HIDE_WINDOW_UI   1250
#define IDC_PDF_VIEWER_FIT_WINDOW       1251
#define IDC_PDF_COMPATIBILITY           1252
#define IDC_PDF_PAGE_LAYOUT             1253
#define IDC_PDF_PAGE_MODE               1255
#define IDC_PDF_IMAGES_LABEL            1264
#define IDC_PDF_PAGE_MODE_LABEL         1265
#define IDC_PDF_COMPATIBILITY_LABEL     1271
#define IDC_PDF_COMPRESS_CONTENTS       1272
#define IDC_PDF_PAGE_LAYOUT_LABEL       1273
#define IDC_PDF_VIEWER_CENTER_WINDOW    1274
#define IDC_PDF_CHECKBOX_FIELDS         1302
#define IDC_PDF_WARN_ROTATED_TEXT       1303
#define IDC_PDF_FONT_EMBEDDING          1320
#define IDC_PDF_FONT_EMBEDDING_LABEL    1324
// Document properties: general and security pages
#define IDC_DOC_TITLE                   1230
#define IDC_DOC_SUBJECT                 1231
#define IDC_DOC_AUTHOR                  1232
#define IDC_DOC_KEYWORDS                1233
#define IDC_SEC_OPEN_PASSWORD_ON        1234
#define IDC_SEC_OPEN_PASSWORD           1235
#define IDC_SEC_PERMS_PASSWORD_ON       1236
#define IDC_SEC_OPEN_CONFIRM            1237
#define IDC_SEC_ALLOW_NOTES             1239
#define IDC_SEC_ENABLED                 1246
#define IDC_SEC_PERMS_PASSWORD          1256
#define IDC_SEC_PERMS_CONFIRM           1257
#define IDC_SEC_OPEN_LABEL              1262
#define IDC_SEC_PERMS_LABEL             1263
#define IDC_SEC_ALLOW_PRINT             1266
#define IDC_SEC_ALLOW_CHANGE            1267
#define IDC_SEC_ALLOW_COPY              1268
#define IDC_SEC_ALLOW_LABEL             1275
#define IDC_SEC_ENCRYPTION              1313
#define IDC_SEC_ENCRYPTION_LABEL        1314
#define IDC_SEC_ENCRYPTION_NOTE         1315
// Fillable or plain PDF
#define IDC_PDFSTF_FIELDS               1316
#define IDC_PDFSTF_PLAIN                1317

// ---------------------------------------------------------------------------------------------
// Commands. Each has a string of the same number: "status bar prompt\ntooltip".
// ---------------------------------------------------------------------------------------------
// File
#define ID_FILE_NEW_FROM_PAGES          32976
#define ID_FILE_SAVE_AS_PDF             33033
#define ID_FILE_SAVE_AS_TEMPLATE        32947
#define ID_FILE_EXPORT_TO               32941
#define ID_FILE_SAVE_IMAGE              32898
#define ID_FILE_SAVE_IMAGE_AS           32849
#define ID_FILE_REVERT_IMAGE            32900
#define ID_FILE_DOC_PROPERTIES          33039
#define ID_FILE_SEND_BY_MAIL            32954
#define ID_FILE_SEND_BY_FAX             32953
#define ID_FILE_SELECT_SOURCE           32834
#define ID_FILE_ACQUIRE                 32833
// Edit
#define ID_EDIT_DELETE                  32848
#define ID_EDIT_INSERT_IMAGE            32912
#define ID_EDIT_ADD_TO_COLLECTION       32911
#define ID_EDIT_ROTATE_IMAGE            32975
#define ID_EDIT_ALIGN_TO_GRID           32935
// View
#define ID_VIEW_MAIN_BAR                32937
#define ID_VIEW_TEXT_STYLE_BAR          32938
#define ID_VIEW_DRAWING_TOOLS_BAR       32939
#define ID_VIEW_ALIGN_TOOLS_BAR         32940
#define ID_VIEW_SHELF_BAR               32942
#define ID_VIEW_DOCUMENTS_BAR           32943
#define ID_VIEW_TEMPLATES_BAR           32944
#define ID_VIEW_MULTIPAGE_TOOLS_BAR     32979
#define ID_VIEW_DB_BAR                  33029
#define ID_ZOOM_IN                      32866
#define ID_TOOLBAR_FIT_TO_WINDOW        32922
#define ID_TOOLBAR_FORMVIEW             32974
// Tools: the program modes and the spelling
#define ID_STYLEBAR_TEXTMODE            32917
#define ID_STYLEBAR_TEXT_FIELDS_MODE    33046
#define ID_DRAWINGTOOLS_CHECKMARK       32916
#define ID_GROUPBAR_SELECT              32915
#define ID_DRAWINGTOOLS_RECTANGLE       32901
#define ID_DRAWINGTOOLS_ELLIPSE         32902
#define ID_DRAWINGTOOLS_POLYGON         32903
#define ID_DRAWINGTOOLS_LINE            32904
#define ID_DRAWINGTOOLS_FREEHAND        32906
#define ID_DRAWINGTOOLS_CIRCLE          32919
#define ID_DRAWINGTOOLS_ERASER          32970
#define ID_DRAWINGTOOLS_UNERASER        32971
#define ID_TOOLBAR_REFPOINTS            32872
#define ID_TOOLBAR_CROP                 32875
#define ID_TOOLBAR_BASE_POINT           32881
#define ID_TOOLBAR_RIGHT_BASE_POINT     32968
#define ID_TOOLBAR_COL_CORRECTION_A     33050
#define ID_TOOLBAR_COL_CORRECTION_B     33051
#define ID_TOOLBAR_DO_IMAGE_TRANSFORMATION 32896
#define ID_TOOLBAR_SPELLING             32964
#define ID_SPELLING_SELECT_LANGUAGE     32966
#define ID_OPTIONS                      32850
// Alignment (group) bar
#define ID_GROUPBAR_ALIGN_LEFT          32923
#define ID_GROUPBAR_ALIGN_RIGHT         32924
#define ID_GROUPBAR_ALIGN_TOP           32925
#define ID_GROUPBAR_ALIGN_BOTTOM        32926
#define ID_GROUPBAR_SPACE_HORZ          32931
#define ID_GROUPBAR_SPACE_VERT          32932
#define ID_GROUPBAR_SNAP_TO_GRID        32934
// Text-style bar: buttons, and the places of its controls (which carry the same ids)
#define ID_COMBO_FONT_NAME              32856
#define ID_COMBO_FONT_SIZE              32857
#define ID_BUTTON_BOLD                  32858
#define ID_BUTTON_ITALIC                32859
#define ID_BUTTON_UNDERLINE             32860
#define ID_BUTTON_STYLE_HIDDEN          32861
#define ID_BUTTON_PITCH                 32862
#define ID_EDIT_PITCH                   32863
#define ID_SPIN_PITCH                   32864
#define ID_STYLEBAR_ALIGN_LEFT          32958
#define ID_STYLEBAR_ALIGN_CENTER        32959
#define ID_STYLEBAR_ALIGN_RIGHT         32960
#define ID_STYLEBAR_ORIENT_UP           32961
#define ID_STYLEBAR_ORIENT_DOWN         32962
#define ID_STYLEBAR_ORIENT_HORZ         32963
#define ID_COMBO_FONT_CHARSET           33031
#define ID_COMBO_TEXT_COLOR             33037
#define ID_COMBO_TS_LINE_WIDTH          33047
// Drawing-tools bar controls
#define ID_COMBO_LINE_COLOR             32907
#define ID_COMBO_LINE_WIDTH             32908
#define ID_COMBO_ERASE_SIZE             32972
// Image
#define ID_IMAGE_RESOLUTION             32869
#define ID_IMAGE_TEXT                   32873
#define ID_IMAGE_TRIM                   32888
#define ID_IMAGE_UNDO                   32889
#define ID_IMAGE_RESET_BASE_POINT       32893
#define ID_IMAGE_RESIZE                 32899
#define ID_IMAGE_ROTATE_90              32949
#define ID_IMAGE_ROTATE_270             32950
#define ID_IMAGE_ROTATE_180             32951
#define ID_IMAGE_ROTATE_ANY_ANGLE       32981
#define ID_IMAGE_BRIGHTNESS             32982
#define ID_IMAGE_FLIP                   32983
#define ID_IMAGE_REVERSE                32984
#define ID_IMAGE_CONTRAST               32986
#define ID_IMAGE_INVERT                 32987
// Page
#define ID_MULTIPAGE_TOOLS_ADD          32978
#define ID_MULTIPAGE_TOOLS_NEXT         32980
#define ID_MULTIPAGE_TOOLS_PREVIOUS     32985
#define ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC 32989
#define ID_MULTIPAGE_TOOLS_DEL          32993
#define ID_MULTIPAGE_TOOLS_MOVELEFT     32994
#define ID_MULTIPAGE_TOOLS_MOVERIGHT    32995
// Database
#define ID_DB_MOVE_FIRST                33003
#define ID_DB_MOVE_PREV                 33004
#define ID_DB_MOVE_NEXT                 33005
#define ID_DB_MOVE_LAST                 33006
#define ID_DB_INSERT_RECORD             33011
#define ID_DB_RECORD_NUMBER             33012   // place of the record-number box, and its id
#define ID_DB_DELETE_RECORD             33013
#define ID_DB_INSERT_RECORD_DUPLICATE   33016
#define ID_DB_DELETE_ALL_RECORDS        33022
#define ID_DB_IMPORT_DATA               33023
#define ID_DB_EXPORT_DATA               33026
// Help
#define ID_HELP_YOURFIRSTSTEP           32827
#define ID_HELP_CONTENTS                32828
#define ID_HELP_OURDEVELOPMENTS         32829
#define ID_HELP_TECHNICALSUPPORT        32830
#define ID_HELP_FAQ                     32868
#define ID_HELP_HOWTO                   32874
#define ID_EXAMPLES_1                   33040
#define ID_EXAMPLES_2                   33041
#define ID_EXAMPLES_3                   33042
#define ID_EXAMPLES_4                   33043
#define ID_EXAMPLES_5                   33044
// Context menus of the collection shelf and the templates bar
#define ID_COLLECTION_DELETE            1095
#define ID_COLLECTION_RENAME            32920
#define ID_TEMPLATEMENU_OPEN            32945
#define ID_TEMPLATEBAR_DELETE           32946

// ---------------------------------------------------------------------------------------------
// Strings. IDS_ texts are labels, captions, filters and formats; IDP_ texts are message boxes.
// Where a text is a printf format, its arguments are noted.
// ---------------------------------------------------------------------------------------------
// Native file extensions (without the dot); both name the template file kind.
#define IDS_DOC_EXTENSION               1102
#define IDS_TEMPLATE_EXTENSION          1103
// Document, shelf and template files
#define IDP_UNSUPPORTED_FILE            61519   // %s: file name
#define IDP_FILE_TOO_NEW                61523
#define IDP_MERGE_PAGE_COUNT            61551
#define IDP_NOT_A_TEMPLATE              61648
#define IDS_CACHE_EMPTY_IMAGE           61652   // written to the error log
#define IDP_SHELF_LOAD_FAILED           61453   // %s: path of the shelf file
#define IDP_SHELF_STORE_FAILED          61459   // %s: path of the shelf file
// Images, scanning and rendering
#define IDP_NO_TWAIN                    61449
#define IDP_IMAGE_FAILED                61462
#define IDP_RENDER_FAILED               61646
#define IDP_INVALID_RESOLUTION          61490
#define IDP_INVALID_SIZE                61528
#define IDP_REVERT_IMAGE                61529   // %s: path the page images come from
#define IDP_PAGES_NOT_LOADED            61661   // %s: page numbers, %s: document title
#define IDP_JOB_NOT_LOADED              61668   // %s: document title, %s: job file
#define IDP_PICTURE_NOT_LOADED          61662   // %s: file name
#define IDS_SAVE_IMAGE_TITLE            61489
// File dialog filters: "description|patterns|" pairs; the last part of a filter ends with "||"
#define IDS_FILTER_IMAGES               61494
#define IDS_FILTER_SAVE_PAGES           61518
#define IDS_FILTER_ALL_FILES            61533
#define IDS_FILTER_TEMPLATES_NEW        61535
#define IDS_FILTER_SAVE_PAGES_ALL       61539
#define IDS_FILTER_EXPORT_PAGE          61572
#define IDS_FILTER_EXPORT_DOCUMENT      61588
#define IDS_FILTER_OPEN_OTHERS          61625
#define IDS_FILTER_TEMPLATES            61627
// Page view, editing and spelling
#define IDP_OUTSIDE_PRINTABLE_AREA      61488
#define IDS_SPELL_NO_SUGGESTIONS        61546
#define IDP_SPELLING_COMPLETE           61547
#define IDP_SPELLER_NOT_REGISTERED      32967
// Main frame: status, bar captions, options
#define IDS_PRESS_ESC_TO_CANCEL         61521
#define IDS_CAPTION_MAIN_BAR            61561
#define IDS_CAPTION_TEXT_STYLE_BAR      61562
#define IDS_CAPTION_DRAWING_TOOLS_BAR   61563
#define IDS_CAPTION_GROUP_BAR           61564
#define IDS_CAPTION_SHELF               61565
#define IDS_CAPTION_DOCUMENTS_BAR       61566
#define IDS_CAPTION_TEMPLATES_BAR       61567
#define IDS_CAPTION_MULTIPAGE_BAR       61568
#define IDS_CAPTION_DATABASE_BAR        61573
#define IDS_OPTIONS_TITLE               61626
#define IDS_PDF_TAB_OUTPUT              61628
#define IDS_PDF_TAB_VIEWER              61629
// Pages and new documents
#define IDS_PAGE_TAB                    61550   // %d: page number from 1
#define IDS_SELECT_RANGE_CAPTION        61552
#define IDS_SEND_MAIL_CAPTION           61554
#define IDS_COLUMN_DOCUMENT             61557
#define IDS_COLUMN_PAGE                 61558
#define IDS_NEW_FROM_PAGES_CAPTION      61559
#define IDS_ADD_PAGES_CAPTION           61560
#define IDP_ADD_PAGES_FAILED            61569
#define IDP_DELETE_PAGE                 61570
#define IDP_DELETE_PAGE_FAILED          61571
#define IDP_DELETE_TEMPLATE             61660
// Saving, export, PDF and document properties
#define IDP_EXPORT_UNSUPPORTED          61556
#define IDP_PDF_COMPONENT_MISSING       61637
#define IDP_ROTATED_TEXT                61639
#define IDP_OPEN_PDF                    61642
#define IDS_DOC_PROPERTIES_CAPTION      61643
#define IDP_SAVE_AS_TEMPLATE_TOO        61649
#define IDS_WARNING_CAPTION             61575
#define IDP_OPEN_PASSWORD_EMPTY         61630
#define IDP_OPEN_PASSWORD_MISMATCH      61631
#define IDS_PASSWORD_CAPTION            61632
#define IDP_PERMS_PASSWORD_EMPTY        61633
#define IDP_PERMS_PASSWORD_MISMATCH     61634
#define IDP_PDF_SAVE_FAILED             61671   // %s: path, %s: the PDF writer's reason
#define IDP_PDF_NO_PAGES                61672   // %d: first page asked for, %d: page count
#define IDP_PDF_PAGE_SIZE               61673   // %d x %d: the paper in points
#define IDP_PASSWORD_TOO_LONG           61674   // %d: the longest password in bytes
#define IDP_PASSWORD_KEY_UNAVAILABLE    61675
#define IDP_MAIL_ATTACHMENT_FAILED      61690
// Database records, wizard, preview and transfer
#define IDP_DELETE_ALL_RECORDS          61574
#define IDP_NO_ODBC_ENVIRONMENT         61576
#define IDS_DATABASE_ERROR              61577
#define IDP_NO_FILE_DRIVER              61578
#define IDS_TABLE_OPEN_FAILED           61579
#define IDS_TABLE_OPEN_HINT             61580
#define IDS_COLUMN_TABLE                61581
#define IDS_COLUMN_COLUMN               61582
#define IDS_COLUMN_TYPE                 61583
#define IDS_SELECTED_TABLE              61584   // the table name follows directly
#define IDS_NO_TABLE_SELECTED           61585
#define IDS_COLUMN_DOC_FIELD            61586
#define IDS_BINARY_DATA                 61587
#define IDS_COLUMN_TABLE_COLUMN         61589   // %s: table name
#define IDS_COLUMN_FIELD_TYPE           61590
#define IDP_PAIR_TYPES_DIFFER           61591
#define IDS_DBWIZ_HEADING               61592
#define IDS_DBWIZ_OPEN_FILE             61593
#define IDS_DBWIZ_OPEN_ODBC             61594
#define IDS_DBWIZ_IMPORT_INTRO          61595
#define IDS_DBWIZ_CHOOSE_SOURCE         61596
#define IDS_DBWIZ_IMPORT_SOURCE_CAPTION 61597
#define IDS_DBWIZ_IMPORT_TABLE_TEXT     61598
#define IDS_DBWIZ_IMPORT_TABLE_CAPTION  61599
#define IDS_DBWIZ_VIEW_TABLE            61600
#define IDS_VIEW_TABLE_TITLE            61601   // the table name follows directly
#define IDS_DBWIZ_PAIR_TEXT             61602
#define IDS_DBWIZ_IMPORT_PAIR_CAPTION   61603
#define IDS_DBWIZ_ADD_PAIR              61604
#define IDS_DBWIZ_REMOVE_PAIR           61605
#define IDS_DBWIZ_END_HEADING           61606
#define IDS_DBWIZ_IMPORT_END_TEXT       61607
#define IDS_DBWIZ_END_CAPTION           61608
#define IDS_DBWIZ_EXPORT_INTRO          61609
#define IDS_DBWIZ_EXPORT_SOURCE_CAPTION 61610
#define IDS_DBWIZ_EXPORT_TABLE_TEXT     61611
#define IDS_DBWIZ_EXPORT_TABLE_CAPTION  61612
#define IDS_DBWIZ_EXPORT_PAIR_CAPTION   61613
#define IDS_DBWIZ_EXPORT_END_TEXT       61614
#define IDS_DBWIZ_DATABASE_LABEL        61616
#define IDP_NO_FIELD_OBJECTS            61617
#define IDP_RESULT_SET_NOT_OPEN         61618
#define IDS_IMPORT_CAPTION              61619
#define IDS_RECORDS_READ                61620   // %d: rows read so far
#define IDS_EXPORT_CAPTION              61621
#define IDS_RECORDS_WRITTEN             61622   // %d, %d: record index from 0, record count
#define IDS_DATABASE_ERROR_NO_TEXT      61651
#define IDP_IMPORT_ROWS_REFUSED         61685   // %d: rows left out
#define IDP_IMPORT_READ_STOPPED         61686   // %d: rows read before the table gave no further row
#define IDP_TRANSFER_FAILED             61687

// ---------------------------------------------------------------------------------------------
// Numbers shared with the application framework (standard commands, strings, window ids),
// spelt as the framework spells them, so that both definitions agree whichever comes first
// ---------------------------------------------------------------------------------------------
#ifndef ID_SEPARATOR
#define ID_SEPARATOR                    0
#endif
#ifndef IDC_STATIC
#define IDC_STATIC                      (-1)
#endif
#ifndef ID_FILE_NEW
#define ID_FILE_NEW                     0xE100   // 57600
#endif
#ifndef ID_FILE_OPEN
#define ID_FILE_OPEN                    0xE101   // 57601
#endif
#ifndef ID_FILE_CLOSE
#define ID_FILE_CLOSE                   0xE102   // 57602
#endif
#ifndef ID_FILE_SAVE
#define ID_FILE_SAVE                    0xE103   // 57603
#endif
#ifndef ID_FILE_SAVE_AS
#define ID_FILE_SAVE_AS                 0xE104   // 57604
#endif
#ifndef ID_FILE_PRINT_SETUP
#define ID_FILE_PRINT_SETUP             0xE106   // 57606
#endif
#ifndef ID_FILE_PRINT
#define ID_FILE_PRINT                   0xE107   // 57607
#endif
#ifndef ID_FILE_PRINT_DIRECT
#define ID_FILE_PRINT_DIRECT            0xE108   // 57608
#endif
#ifndef ID_FILE_PRINT_PREVIEW
#define ID_FILE_PRINT_PREVIEW           0xE109   // 57609
#endif
#ifndef ID_FILE_MRU_FILE1
#define ID_FILE_MRU_FILE1               0xE110   // 57616
#define ID_FILE_MRU_FILE2               0xE111   // 57617
#define ID_FILE_MRU_FILE3               0xE112   // 57618
#define ID_FILE_MRU_FILE4               0xE113   // 57619
#define ID_FILE_MRU_FILE5               0xE114   // 57620
#define ID_FILE_MRU_FILE6               0xE115   // 57621
#define ID_FILE_MRU_FILE7               0xE116   // 57622
#endif
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY                    0xE122   // 57634
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT                     0xE123   // 57635
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE                   0xE125   // 57637
#endif
#ifndef ID_EDIT_UNDO
#define ID_EDIT_UNDO                    0xE12B   // 57643
#endif
#ifndef ID_EDIT_REDO
#define ID_EDIT_REDO                    0xE12C   // 57644
#endif
#ifndef ID_WINDOW_ARRANGE
#define ID_WINDOW_ARRANGE               0xE131   // 57649
#endif
#ifndef ID_WINDOW_CASCADE
#define ID_WINDOW_CASCADE               0xE132   // 57650
#endif
#ifndef ID_WINDOW_TILE_HORZ
#define ID_WINDOW_TILE_HORZ             0xE133   // 57651
#endif
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT                    0xE140   // 57664
#endif
#ifndef ID_APP_EXIT
#define ID_APP_EXIT                     0xE141   // 57665
#endif
#ifndef ID_INDICATOR_CAPS
#define ID_INDICATOR_CAPS               0xE701   // 59137
#endif
#ifndef ID_INDICATOR_NUM
#define ID_INDICATOR_NUM                0xE702   // 59138
#endif
#ifndef ID_INDICATOR_SCRL
#define ID_INDICATOR_SCRL               0xE703   // 59139
#endif
#ifndef ID_VIEW_STATUS_BAR
#define ID_VIEW_STATUS_BAR              0xE801   // 59393
#endif
#ifndef AFX_IDW_STATUS_BAR
#define AFX_IDW_STATUS_BAR              0xE801   // 59393
#endif
#ifndef AFX_IDW_DOCKBAR_TOP
#define AFX_IDW_DOCKBAR_TOP             0xE81B   // 59419
#endif
#ifndef AFX_IDW_DOCKBAR_LEFT
#define AFX_IDW_DOCKBAR_LEFT            0xE81C   // 59420
#endif
#ifndef AFX_IDW_DOCKBAR_RIGHT
#define AFX_IDW_DOCKBAR_RIGHT           0xE81D   // 59421
#endif
#ifndef AFX_IDW_DOCKBAR_BOTTOM
#define AFX_IDW_DOCKBAR_BOTTOM          0xE81E   // 59422
#endif
// Framework strings the program shows through the framework
#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE             0xE001   // 57345
#endif
#ifndef AFX_IDS_OPENFILE
#define AFX_IDS_OPENFILE                0xF000   // 61440
#endif
#ifndef AFX_IDS_SAVEFILE
#define AFX_IDS_SAVEFILE                0xF001   // 61441
#endif
#ifndef AFX_IDS_ALLFILTER
#define AFX_IDS_ALLFILTER               0xF002   // 61442
#endif
#ifndef AFX_IDS_UNTITLED
#define AFX_IDS_UNTITLED                0xF003   // 61443
#endif
#ifndef AFX_IDP_INVALID_FILENAME
#define AFX_IDP_INVALID_FILENAME        0xF100   // 61696
#endif
#ifndef AFX_IDP_FAILED_TO_OPEN_DOC
#define AFX_IDP_FAILED_TO_OPEN_DOC      0xF101   // 61697
#endif
#ifndef AFX_IDP_FAILED_TO_SAVE_DOC
#define AFX_IDP_FAILED_TO_SAVE_DOC      0xF102   // 61698
#endif
#ifndef AFX_IDP_ASK_TO_SAVE
#define AFX_IDP_ASK_TO_SAVE             0xF103   // 61699, %s: document title
#endif
#ifndef AFX_IDP_FAILED_TO_CREATE_DOC
#define AFX_IDP_FAILED_TO_CREATE_DOC    0xF104   // 61700
#endif
#ifndef AFX_IDP_FAILED_MAPI_LOAD
#define AFX_IDP_FAILED_MAPI_LOAD        0xF190   // 61840
#endif
#ifndef AFX_IDP_INVALID_MAPI_DLL
#define AFX_IDP_INVALID_MAPI_DLL        0xF191   // 61841
#endif
#ifndef AFX_IDP_FAILED_MAPI_SEND
#define AFX_IDP_FAILED_MAPI_SEND        0xF192   // 61842
#endif
// Standard dialog button ids that are not in the platform headers everywhere
#ifndef IDHELP
#define IDHELP                          9
#endif

#endif
