# SPDX-License-Identifier: MIT
# bash completion for kelm-cli: its subcommands, each one's options (as its --help lists
# them) and .cry files or folders where a path goes.

_kelm_cli()
{
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n = || return
    else
        cur="${COMP_WORDS[COMP_CWORD]}"
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    if [ "$cword" -eq 1 ]; then
        local subcommands
        subcommands="$("${words[0]}" --help 2>/dev/null |
            awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }')"
        mapfile -t COMPREPLY < <(compgen -W "$subcommands --help --version" -- "$cur")
        return
    fi

    local subcommand="${words[1]}"
    case "$cur" in
    --*=*)
        # A valued option's value: a file for the options that name one.
        local option="${cur%%=*}" value="${cur#*=}"
        case "$option" in
        --output | --weights-file)
            mapfile -t COMPREPLY < <(compgen -f -- "$value")
            COMPREPLY=("${COMPREPLY[@]/#/$option=}")
            ;;
        esac
        return
        ;;
    -*)
        local options
        options="$("${words[0]}" "$subcommand" --help 2>/dev/null |
            grep -oE -- '--[a-z][a-z-]*=?' | sort -u)"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        # An option that takes a value goes on right after its "=".
        [ "${#COMPREPLY[@]}" -eq 1 ] && [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace
        return
        ;;
    esac

    case "$subcommand" in
    encode | write | import-survey)
        # Plain texts, JSON, CSV and the file or folder to write: any file.
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        ;;
    *)
        # Matrix files and the folders that hold them.
        mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[cC][rR][yY]' -- "$cur")
        compopt -o filenames 2>/dev/null
        ;;
    esac
}
complete -F _kelm_cli kelm-cli
