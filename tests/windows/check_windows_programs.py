#!/usr/bin/python3
"""Checks the two Windows programs as files, read through pefile:
- each carries a version resource with the project's version (the fixed
  numbers MAJOR.MINOR.PATCH.0, the texts MAJOR.MINOR as the releases are
  named), the product name, its own file name and the MIT licence;
- tesvarov-extract.exe carries an application manifest (type 24, id 1) that
  makes it long-path aware and runs it as its invoker, and tesvarov.exe
  carries no manifest at all;
- each declares in its header (subsystem and operating system version) at
  least the Windows version that every function it imports needs.
Every finding is printed; the exit status is 1 when there is one.
Usage: check_windows_programs.py PROJECT_VERSION PROGRAM_EXE COMMAND_EXE"""

import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

try:
    import pefile
except ImportError:
    raise SystemExit("check_windows_programs: pefile is missing (python3-pefile): "
                     "run tools/install-deps")

RT_VERSION = 16
RT_MANIFEST = 24
WINDOWS_SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
ASSEMBLY_V3 = "urn:schemas-microsoft-com:asm.v3"

VISTA, SEVEN, EIGHT, TEN = (6, 0), (6, 1), (6, 2), (10, 0)
# The first Windows that exports each function, for the functions newer than
# Windows XP that the toolchain's headers offer the code. A function not
# listed here is taken to be on every Windows the toolchain builds for.
FIRST_WINDOWS = {
    "kernel32.dll": {
        **dict.fromkeys([
            "GetTickCount64", "GetFileInformationByHandleEx", "SetFileInformationByHandle",
            "GetFinalPathNameByHandleA", "GetFinalPathNameByHandleW", "CreateSymbolicLinkW",
            "InitializeSRWLock", "AcquireSRWLockExclusive", "AcquireSRWLockShared",
            "ReleaseSRWLockExclusive", "ReleaseSRWLockShared", "InitializeConditionVariable",
            "SleepConditionVariableCS", "SleepConditionVariableSRW", "WakeConditionVariable",
            "WakeAllConditionVariable", "InitOnceExecuteOnce", "InitOnceBeginInitialize",
            "InitOnceComplete", "InitializeCriticalSectionEx", "CreateEventExW",
            "CreateMutexExW", "CreateSemaphoreExW", "CancelIoEx", "QueryFullProcessImageNameW",
            "GetLocaleInfoEx", "LCIDToLocaleName", "LocaleNameToLCID",
            "GetUserDefaultLocaleName", "CompareStringEx", "CompareStringOrdinal",
            "LCMapStringEx", "GetConsoleScreenBufferInfoEx", "SetConsoleScreenBufferInfoEx",
            "GetCurrentConsoleFontEx", "SetFileCompletionNotificationModes"], VISTA),
        **dict.fromkeys([
            "TryAcquireSRWLockExclusive", "TryAcquireSRWLockShared", "GetActiveProcessorCount",
            "SetThreadErrorMode"], SEVEN),
        **dict.fromkeys([
            "GetSystemTimePreciseAsFileTime", "CreateFile2", "GetCurrentThreadStackLimits",
            "SetDefaultDllDirectories", "AddDllDirectory", "RemoveDllDirectory"], EIGHT),
    },
    "user32.dll": {
        **dict.fromkeys([
            "SetProcessDPIAware", "IsProcessDPIAware", "ChangeWindowMessageFilter",
            "ShutdownBlockReasonCreate", "AddClipboardFormatListener",
            "RegisterPowerSettingNotification"], VISTA),
        **dict.fromkeys(["ChangeWindowMessageFilterEx", "RegisterTouchWindow"], SEVEN),
        **dict.fromkeys([
            "GetDpiForWindow", "GetDpiForSystem", "SetProcessDpiAwarenessContext"], TEN),
    },
    # Without comctl32 6's manifest, Windows XP's comctl32 exports the
    # subclassing functions by ordinal only.
    "comctl32.dll": dict.fromkeys([
        "SetWindowSubclass", "GetWindowSubclass", "RemoveWindowSubclass", "DefSubclassProc",
        "TaskDialog", "TaskDialogIndirect", "LoadIconMetric", "LoadIconWithScaleDown"], VISTA),
    "shell32.dll": {
        **dict.fromkeys([
            "SHGetKnownFolderPath", "SHCreateItemFromParsingName", "SHGetStockIconInfo"], VISTA),
        "SetCurrentProcessExplicitAppUserModelID": SEVEN,
    },
    "advapi32.dll": dict.fromkeys(["RegDeleteTreeW", "RegSetKeyValueW"], VISTA),
}


def version_text(version):
    return ".".join(str(part) for part in version)


def open_program(exe):
    pe = pefile.PE(exe, fast_load=True)
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    return pe


def resources(pe, type_id):
    """{name or id: [bytes of each language]} of one resource type."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if type_entry.id != type_id:
            continue
        for name_entry in type_entry.directory.entries:
            key = name_entry.id if name_entry.name is None else str(name_entry.name)
            for language in name_entry.directory.entries:
                data = language.data.struct
                found.setdefault(key, []).append(
                    pe.get_data(data.OffsetToData, data.Size))
    return found


def version_findings(pe, exe, project_version):
    if 1 not in resources(pe, RT_VERSION):
        return ["no version resource 1"]
    findings = []
    major, minor, patch = (int(part) for part in project_version.split("."))
    fixed = pe.VS_FIXEDFILEINFO[0]
    expected_ms, expected_ls = (major << 16) | minor, patch << 16
    for what, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        if (ms, ls) != (expected_ms, expected_ls):
            findings.append(f"fixed {what} version is "
                            f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}, "
                            f"not {project_version}.0")
    translations, tables = [], {}
    for info in pe.FileInfo[0]:
        if info.Key == b"VarFileInfo":
            for var in info.Var:
                for pair in var.entry.get(b"Translation", "").split():
                    translations.append(pair)
        elif info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables[table.LangID.decode().lower()] = {
                    key.decode(): value.decode() for key, value in table.entries.items()}
    # Translation pairs are "0xLLLL 0xCCCC"; pefile joins them with spaces.
    pairs = [f"{int(a, 16):04x}{int(b, 16):04x}"
             for a, b in zip(translations[0::2], translations[1::2])]
    table = next((tables[pair] for pair in pairs if pair in tables), None)
    if table is None:
        return findings + [f"no string table for the translations {pairs}: {sorted(tables)}"]
    release = f"{major}.{minor}"
    expected = {"FileVersion": release, "ProductVersion": release, "ProductName": "Tesvarov",
                "OriginalFilename": Path(exe).name}
    for key, text in expected.items():
        if table.get(key) != text:
            findings.append(f"version text {key} is {table.get(key)!r}, not {text!r}")
    if not table.get("FileDescription", "").strip():
        findings.append("version resource has no FileDescription")
    if "MIT" not in table.get("LegalCopyright", ""):
        findings.append(f"LegalCopyright {table.get('LegalCopyright')!r} names no MIT licence")
    return findings


def manifest_findings(pe, wanted):
    manifests = resources(pe, RT_MANIFEST)
    if not wanted:
        return [f"carries a manifest: {sorted(map(str, manifests))}"] if manifests else []
    if list(manifests) != [1] or len(manifests[1]) != 1:
        return [f"manifest resources are {sorted(map(str, manifests))}, not the one id 1"]
    try:
        root = ElementTree.fromstring(manifests[1][0])
    except ElementTree.ParseError as error:
        return [f"manifest is not XML: {error}"]
    findings = []
    aware = root.findall(f".//{{{ASSEMBLY_V3}}}windowsSettings"
                         f"/{{{WINDOWS_SETTINGS_2016}}}longPathAware")
    if [element.text.strip().lower() for element in aware if element.text] != ["true"]:
        findings.append("manifest does not hold longPathAware true in the 2016 WindowsSettings")
    levels = [element.get("level") for element in root.iter()
              if element.tag.endswith("}requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        findings.append(f"manifest's requestedExecutionLevel is {levels}, not asInvoker")
    return findings


def header_findings(pe):
    """The declared versions against what the imports need."""
    needed, because = (0, 0), []
    for dll in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        first = FIRST_WINDOWS.get(dll.dll.decode().lower(), {})
        for function in dll.imports:
            name = function.name.decode() if function.name else None
            if name in first:
                because.append(f"{dll.dll.decode()}!{name} ({version_text(first[name])})")
                needed = max(needed, first[name])
    header = pe.OPTIONAL_HEADER
    declared = {
        "subsystem": (header.MajorSubsystemVersion, header.MinorSubsystemVersion),
        "operating system": (header.MajorOperatingSystemVersion,
                             header.MinorOperatingSystemVersion)}
    findings = [f"declares {what} version {version_text(version)}, but imports need "
                f"{version_text(needed)}: {', '.join(because)}"
                for what, version in declared.items() if version < needed]
    return findings, declared["subsystem"], needed


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__.rsplit("\n", 1)[-1])
    project_version, program, command = sys.argv[1:]
    failed = False
    for exe, wants_manifest in ((program, False), (command, True)):
        pe = open_program(exe)
        findings = version_findings(pe, exe, project_version)
        findings += manifest_findings(pe, wants_manifest)
        header, declared, needed = header_findings(pe)
        findings += header
        for finding in findings:
            print(f"check_windows_programs: {exe}: {finding}")
        if not findings:
            print(f"check_windows_programs: {exe}: version {project_version}, "
                  f"{'long-path-aware manifest' if wants_manifest else 'no manifest'}, "
                  f"subsystem {version_text(declared)} (imports need {version_text(needed)})")
        failed = failed or bool(findings)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
