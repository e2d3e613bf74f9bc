import ShellPreview from '../shell/ShellPreview';

// The main window. Its flows live in hooks beside this file.
export default function App() {
  return <ShellPreview />;
}
