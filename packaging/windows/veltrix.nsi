; The Veltrix installer, for the player alone (the default, and /CurrentUser)
; or for every user of the machine (/AllUsers, or the first page's choice).
; /S installs without a window; /D=FOLDER, last on the line, picks the folder
; (as the folder page does, one holding other programs' files gets a Veltrix
; folder inside it).
;
; CPack's NSIS generator (packaging/windows/CMakeLists.txt) fills in the
; version, the home page, the icon, the folder of the files to install and
; the list of those files and their folders for the uninstaller to remove.

Unicode true
; The 64-bit stub: the program is 64-bit, and so are Program Files and the
; registry the installer writes to.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define VERSION "@CPACK_PACKAGE_VERSION@"
!define HOME_PAGE "@CPACK_NSIS_URL_INFO_ABOUT@"
!define ICON "@CPACK_NSIS_MUI_ICON@"
; The files to install, as the install rules lay them out.
!define INST_DIR "@CPACK_TEMPORARY_DIRECTORY@"
!define NAME "Veltrix"
!define PUBLISHER "The Veltrix developers"
!define PROGRAM "veltrix.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltrix"
; Written beside the uninstaller: it tells a folder of this game's, from any
; install, even one whose "Apps & features" entry is gone.
!define MARK "veltrix-install.ini"
; Saved games open in the game from Explorer. SHCTX\Software\Classes is
; HKLM's for every user, HKCU's for one.
!define CLASSES "Software\Classes"
!define EXTENSION ".savl"
!define PROGID "Veltrix.SavedGame"
!define TYPE_NAME "Veltrix saved game"
; The program's second icon (resource 2, veltrix.rc.in).
!define FILE_ICON_INDEX 1

Name "${NAME}"
OutFile "@CPACK_TOPLEVEL_DIRECTORY@/@CPACK_OUTPUT_FILE_NAME@"
BrandingText "${NAME} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
; Installing again goes into the folder of the earlier install of that kind.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MULTIUSER_PAGE_CUSTOMFUNCTION_LEAVE KeepGivenFolder
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the one for any Windows whose language is not listed.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

Var GivenFolder

; The shell rereads the file types, so Explorer shows the new icon and
; opens the files at once.
!macro TellShellTypesChanged
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; 1 when .savl may be made to open in the game: no other program is its
; default where this install writes, nor, for one player's install, for
; every user of the machine. Another program's stays the default; the game
; is still offered under "Open with".
Function MayOwnExtension
  Push $0
  Push $1
  StrCpy $1 1
  ReadRegStr $0 SHCTX "${CLASSES}\${EXTENSION}" ""
  ${If} $0 != ""
  ${AndIf} $0 != "${PROGID}"
    StrCpy $1 0
  ${EndIf}
  ${If} $MultiUser.InstallMode == "CurrentUser"
    ReadRegStr $0 HKLM "${CLASSES}\${EXTENSION}" ""
    ${If} $0 != ""
    ${AndIf} $0 != "${PROGID}"
      StrCpy $1 0
    ${EndIf}
  ${EndIf}
  Exch $1
  Exch
  Pop $0
FunctionEnd

; A folder as Windows spells it in full, without a closing backslash, so
; that two names of one folder compare equal. (A drive's root never comes:
; the installer refuses it.)
Function FullFolderName
  Exch $0
  Push $1
  GetFullPathName $1 $0
  ${If} $1 != ""
    StrCpy $0 $1
  ${EndIf}
  StrCpy $1 $0 "" -1
  ${If} $1 == "\"
    StrCpy $0 $0 -1
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; 1 for a folder an earlier install of this game left: the one either kind
; of install recorded, or one with the mark beside the uninstaller.
Function IsGameFolder
  Exch $0
  Push $1
  Push $2
  StrCpy $2 0
  ReadINIStr $1 "$0\${MARK}" "${NAME}" "Uninstaller"
  ${If} $1 == "${UNINSTALLER}"
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    StrCpy $2 1
  ${EndIf}
  ; The 64-bit registry for both: the installer is a 64-bit program.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
    Push $1
    Call FullFolderName
    Pop $1
    ${If} $1 == $0
      StrCpy $2 1
    ${EndIf}
  ${EndIf}
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
    Push $1
    Call FullFolderName
    Pop $1
    ${If} $1 == $0
      StrCpy $2 1
    ${EndIf}
  ${EndIf}
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The uninstaller removes by name what it installed: uninstall.exe, qt.conf,
; the Qt DLLs. In a folder holding another program's files those could be
; that program's, so there the game goes into a Veltrix folder of its own.
Function ChooseInstallFolder
  Push $0
  Push $1
  Push $INSTDIR
  Call FullFolderName
  Pop $0
  ${Do}
    ${DirState} $0 $1
    ${If} $1 != 1
      ${Break}
    ${EndIf}
    Push $0
    Call IsGameFolder
    Pop $1
    ${If} $1 == 1
      ${Break}
    ${EndIf}
    StrCpy $0 "$0\${NAME}"
  ${Loop}
  StrCpy $INSTDIR $0
  Pop $1
  Pop $0
FunctionEnd

Function LeaveFolderPage
  Call ChooseInstallFolder
  ; The page takes the folder from its text box again as it closes.
  SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$INSTDIR"
FunctionEnd

; Leaving the first page sets the default folder of the kind of install
; chosen; one given with /D stays.
Function KeepGivenFolder
  ${If} $GivenFolder != ""
    StrCpy $INSTDIR $GivenFolder
  ${EndIf}
FunctionEnd

Function .onInit
  ; The install mode sets a default folder; one given with /D stays.
  StrCpy $GivenFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $GivenFolder "" +2
    StrCpy $INSTDIR $GivenFolder
  ; Without a window there is no folder page to leave.
  ${If} ${Silent}
    Call ChooseInstallFolder
  ${EndIf}
FunctionEnd

Function un.onInit
  ; The mode (/AllUsers or /CurrentUser, from the uninstall entry) picks the
  ; Start menu and registry; the files are those beside the uninstaller.
  StrCpy $GivenFolder $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $GivenFolder
FunctionEnd

Section "${NAME}"
  SectionIn RO
  SetOutPath "$INSTDIR"
  @CPACK_NSIS_FULL_INSTALL@
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteINIStr "$INSTDIR\${MARK}" "${NAME}" "Uninstaller" "${UNINSTALLER}"
  WriteINIStr "$INSTDIR\${MARK}" "${NAME}" "Version" "${VERSION}"

  ; The game looks for its sounds in the current folder, so the shortcut
  ; starts it in the install folder (SetOutPath sets the shortcut's).
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  ; "Apps & features": SHCTX is HKLM for every user, HKCU for one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOME_PAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; Saved games: their type, icon and open command, the game offered under
  ; "Open with", and the default where no other program is. The player's
  ; own choice in Explorer (FileExts\.savl\UserChoice) outranks all of this
  ; and is never touched.
  WriteRegStr SHCTX "${CLASSES}\${PROGID}" "" "${TYPE_NAME}"
  WriteRegStr SHCTX "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\${PROGRAM}",${FILE_ICON_INDEX}'
  WriteRegStr SHCTX "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
  WriteRegStr SHCTX "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  Call MayOwnExtension
  Pop $0
  ${If} $0 == 1
    WriteRegStr SHCTX "${CLASSES}\${EXTENSION}" "" "${PROGID}"
  ${EndIf}
  !insertmacro TellShellTypesChanged
SectionEnd

Section "Uninstall"
  ; Only what was installed: saved games in the install folder (its saves
  ; folder) and under %APPDATA%\Veltrix stay, and so does the folder
  ; holding them.
@CPACK_NSIS_DELETE_FILES@
@CPACK_NSIS_DELETE_DIRECTORIES@
  Delete "$INSTDIR\${MARK}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ; The saved games' type goes; .savl keeps another program's default, and
  ; its key stays while anything else is in it.
  DeleteRegKey SHCTX "${CLASSES}\${PROGID}"
  DeleteRegValue SHCTX "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "${CLASSES}\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 SHCTX "${CLASSES}\${EXTENSION}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "${CLASSES}\${EXTENSION}" ""
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "${CLASSES}\${EXTENSION}"
  !insertmacro TellShellTypesChanged
SectionEnd
