// Contains a failure while rendering one dialog (or the whole main window), records it in the
// error log and offers Close and Reload instead of a blank window.
import { Component } from 'react';
import type { ErrorInfo, ReactNode } from 'react';
import { translateText, type TFunction } from '../i18n';
import { invoke } from './invoke';
import { WarningIcon } from './icons';

export interface ErrorBoundaryProps {
  // Written in square brackets at the start of the log text ("UI" when not given).
  name?: string;
  t?: TFunction;
  // Offered as "Close" when given: the owner then closes the failed dialog.
  onClose?: () => void;
  children?: ReactNode;
}

interface State {
  failed: boolean;
}

const STACK_LINES = 6;

// "[Name] message stack | lines", trimmed.
export function errorLogText(name: string | undefined, error: unknown, componentStack?: string | null): string {
  const message = (error instanceof Error && error.message) || String(error);
  const stack = (componentStack ?? '')
    .split('\n')
    .map((l) => l.trim())
    .filter(Boolean)
    .slice(0, STACK_LINES)
    .join(' | ');
  return `[${name || 'UI'}] ${message} ${stack}`.trim();
}

export default class ErrorBoundary extends Component<ErrorBoundaryProps, State> {
  state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    const text = errorLogText(this.props.name, error, info.componentStack);
    console.error(text);
    invoke('log_system_error', { message: text }).catch(() => {});
  }

  private close = () => {
    this.setState({ failed: false });
    this.props.onClose?.();
  };

  render() {
    if (!this.state.failed) return this.props.children;
    const t = this.props.t ?? translateText;
    return (
      <div className="ui-error-overlay" role="alertdialog" aria-modal="true" aria-labelledby="ui-error-title">
        <div className="ui-error-card">
          <WarningIcon size={40} className="ui-error-icon" />
          <h3 id="ui-error-title" className="ui-error-title">
            {t('uiErrorTitle')}
          </h3>
          <p className="ui-error-msg">{t('uiErrorMsg')}</p>
          <div className="ui-error-actions">
            {this.props.onClose && (
              <button type="button" className="vk-btn vk-btn--outline" onClick={this.close}>
                {t('btnClose')}
              </button>
            )}
            <button type="button" className="vk-btn ui-error-reload" onClick={() => window.location.reload()}>
              {t('btnReload')}
            </button>
          </div>
        </div>
      </div>
    );
  }
}
